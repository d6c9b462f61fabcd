// Seekwell's main window: the multiple-document frame with its toolbar and status bar.
#pragma once

#include "common/CMDIMainFrame.h"

namespace seekwell {

class CMainFrame : public common::CMDIMainFrame
{
public:
    CMainFrame();

protected:
    // While a search runs the window stays: closing it would free the document under the
    // running search.
    void OnClose() override;
};

} // namespace seekwell
