// Gaitsmith's About box: the title and the version, each in a Verdana font of its own, the
// program's icon and OK.
#pragma once

#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"

#include <memory>

namespace gaitsmith {

class CAboutDlg : public platform::CDialog
{
public:
    CAboutDlg();
    platform::BOOL OnInitDialog() override;

    std::unique_ptr<platform::CFont> m_pTitleFont;   // 18, bold
    std::unique_ptr<platform::CFont> m_pInfoFont;    // 12 (not used)
    std::unique_ptr<platform::CFont> m_pVersionFont; // 14
};

} // namespace gaitsmith
