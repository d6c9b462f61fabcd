// Stavlo's main window: the multiple-document frame with its toolbar and status bar, taking
// files dropped on it.
#pragma once

#include "common/CMDIMainFrame.h"

namespace stavlo {

class CMainFrame : public common::CMDIMainFrame
{
public:
    CMainFrame();
};

} // namespace stavlo
