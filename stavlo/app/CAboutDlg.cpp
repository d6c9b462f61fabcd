// Stavlo's About box.
#include "stavlo/app/CAboutDlg.h"

#include "stavlo/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>
#include <QPushButton>

namespace stavlo {

using namespace platform;

namespace {
// Arial, ANSI, swiss family; the heights are cell heights in logical units.
std::unique_ptr<CFont> MakeFont(int height, int weight)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    lf.lfFaceName = "Arial";
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(lf);
    return font;
}
} // namespace

CAboutDlg::CAboutDlg()
    : CDialog(IDD_ABOUTBOX, AfxGetMainWnd()), m_pTitleFont(MakeFont(18, FW_BOLD)),
      m_pInfoFont(MakeFont(12, FW_MEDIUM)), m_pVersionFont(MakeFont(14, FW_MEDIUM))
{
    setWindowTitle("About Stavlo");
    SetTemplateSize(217, 80);
    auto *icon = AddControl(new QLabel, IDC_ABOUT_ICON, 11, 17, 20, 20);
    icon->setPixmap(AfxLoadIcon(AfxProgram::Stavlo, 128).pixmap(32, 32));
    AddControl(new QLabel, IDC_ABOUT_TITLE, 40, 10, 170, 14);
    AddControl(new QLabel, IDC_ABOUT_INFO, 40, 30, 170, 10);
    AddControl(new QLabel, IDC_ABOUT_VERSION, 40, 42, 170, 12);
    auto *ok = AddControl(new QPushButton("OK"), IDOK, 160, 60, 50, 14);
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
    apply(IDC_ABOUT_TITLE, "Varnholt Stavlo", *m_pTitleFont);
    apply(IDC_ABOUT_INFO, "Additional Information:", *m_pInfoFont);
    apply(IDC_ABOUT_VERSION, "  Version : " + AfxGetApp()->LoadString(IDS_VERSION),
          *m_pVersionFont);
    return TRUE;
}

} // namespace stavlo
