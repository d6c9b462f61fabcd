// Gaitsmith's About box: the title and the version, each in a Verdana font of its own, the
// program's icon and OK.
#pragma once

#include "common/CAboutBox.h"

namespace gaitsmith {

class CAboutDlg : public common::CAboutBox
{
public:
    CAboutDlg();

    std::unique_ptr<platform::CFont> m_pTitleFont;   // 18, bold
    std::unique_ptr<platform::CFont> m_pInfoFont;    // 12 (not used)
    std::unique_ptr<platform::CFont> m_pVersionFont; // 14
};

} // namespace gaitsmith
