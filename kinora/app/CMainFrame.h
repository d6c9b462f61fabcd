// Kinora's main window: the multiple-document frame with its toolbar and status bar.
#pragma once

#include "common/CMDIMainFrame.h"

namespace kinora {

class CMainFrame : public common::CMDIMainFrame
{
public:
    CMainFrame();
};

} // namespace kinora
