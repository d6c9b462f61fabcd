// A search window inside the main window: shown maximised the first time it is activated.
#pragma once

#include "platform/ui/CMDIChildWnd.h"

namespace seekwell {

class CChildFrame : public platform::CMDIChildWnd
{
public:
    void ActivateFrame(int nCmdShow = -1) override;

    platform::BOOL m_bFirstActivation = platform::TRUE;
};

} // namespace seekwell
