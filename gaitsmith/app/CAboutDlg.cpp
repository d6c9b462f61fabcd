// Gaitsmith's About box.
#include "gaitsmith/app/CAboutDlg.h"

#include "gaitsmith/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>
#include <QPushButton>

namespace gaitsmith {

using namespace platform;

namespace {
std::unique_ptr<CFont> MakeFont(int height, int weight)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfFaceName = "Verdana";
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(lf);
    return font;
}
} // namespace

CAboutDlg::CAboutDlg()
    : CDialog(IDD_ABOUTBOX, AfxGetMainWnd()), m_pTitleFont(MakeFont(18, FW_BOLD)),
      m_pInfoFont(MakeFont(12, FW_MEDIUM)), m_pVersionFont(MakeFont(14, FW_MEDIUM))
{
    setWindowTitle("About Gaitsmith");
    SetTemplateSize(217, 62);
    auto *icon = AddControl(new QLabel, IDC_ABOUT_ICON, 11, 12, 20, 20);
    icon->setPixmap(AfxLoadIcon(AfxProgram::Gaitsmith, 128).pixmap(32, 32));
    AddControl(new QLabel, IDC_ABOUT_TITLE, 40, 10, 170, 14);
    AddControl(new QLabel, IDC_ABOUT_VERSION, 40, 26, 170, 14);
    auto *ok = AddControl(new QPushButton("OK"), IDOK, 160, 42, 50, 14);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

BOOL CAboutDlg::OnInitDialog()
{
    auto apply = [this](int id, const QString &text, const CFont &font) {
        if (auto *label = qobject_cast<QLabel *>(GetDlgItem(id))) {
            label->setFont(font.m_font);
            label->setText(text);
        }
    };
    apply(IDC_ABOUT_TITLE, "Varnholt Gaitsmith", *m_pTitleFont);
    apply(IDC_ABOUT_VERSION, "  Version : " + AfxGetApp()->LoadString(IDS_VERSION) + "\n",
          *m_pVersionFont);
    return TRUE;
}

} // namespace gaitsmith
