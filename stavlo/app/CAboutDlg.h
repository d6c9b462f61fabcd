// Stavlo's About box: the title, "Additional Information:" and the version, each in a font of
// its own, the program's icon and OK.
#pragma once

#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"

#include <memory>

namespace stavlo {

class CAboutDlg : public platform::CDialog
{
public:
    CAboutDlg();
    platform::BOOL OnInitDialog() override;

    std::unique_ptr<platform::CFont> m_pTitleFont;
    std::unique_ptr<platform::CFont> m_pInfoFont;
    std::unique_ptr<platform::CFont> m_pVersionFont;
};

} // namespace stavlo
