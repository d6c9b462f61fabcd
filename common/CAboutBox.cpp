// The programs' About box.
#include "common/CAboutBox.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>
#include <QPushButton>

namespace common {

using namespace platform;

std::unique_ptr<CFont> MakeAboutFont(const QString &face, int height, int weight,
                                     std::uint8_t charSet, std::uint8_t pitchAndFamily)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfFaceName = face.toStdString();
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(lf);
    return font;
}

CAboutBox::CAboutBox(UINT nIDTemplate, QWidget *pParent, const Layout &layout)
    : CDialog(nIDTemplate, pParent), m_nIconID(layout.nIconID)
{
    setWindowTitle(layout.caption);
    SetTemplateSize(layout.size.width(), layout.size.height());
    const QRect &i = layout.icon;
    // Positions are in template units; the icon label is filled at once through SetIcon, which
    // finds it again by m_nIconID.
    AddControl(new QLabel, m_nIconID, i.x(), i.y(), i.width(), i.height());
    SetIcon(AfxLoadIcon(128));
    const QRect &o = layout.ok;
    auto *ok = AddControl(new QPushButton("OK"), IDOK, o.x(), o.y(), o.width(), o.height());
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

void CAboutBox::SetIcon(const QIcon &icon)
{
    // Does nothing when the control with that id is not a label.
    if (auto *label = qobject_cast<QLabel *>(GetDlgItem(m_nIconID)))
        label->setPixmap(icon.pixmap(32, 32));
}

void CAboutBox::AddLabel(const Label &label)
{
    const QRect &r = label.rect;
    // The control is made now, but its text and font are set only in OnInitDialog, so the label is
    // kept until then.
    AddControl(new QLabel, label.id, r.x(), r.y(), r.width(), r.height());
    m_labels.push_back(label);
}

BOOL CAboutBox::OnInitDialog()
{
    for (const Label &l : m_labels) {
        if (auto *label = qobject_cast<QLabel *>(GetDlgItem(l.id))) {
            // l.font points at a font holder of the derived dialog, which must still own its font
            // when the dialog initialises.
            label->setFont((*l.font)->m_font);
            label->setText(l.text);
        }
    }
    return TRUE;
}

namespace {
// Arial, ANSI, swiss family; the heights are cell heights in logical units.
std::unique_ptr<platform::CFont> MakeArialFont(int height, int weight)
{
    return MakeAboutFont("Arial", height, weight, platform::ANSI_CHARSET,
                         platform::DEFAULT_PITCH | platform::FF_SWISS);
}
} // namespace

// Fixed layout: a 217 by 80 template, the 20 by 20 icon at 11,17 and OK at 160,60; the labels
// start at x 40, right of the icon.
CTitledAboutBox::CTitledAboutBox(UINT nIDTemplate, UINT nIDVersion, const QString &program)
    : CAboutBox(
          nIDTemplate, platform::AfxGetMainWnd(),
          {"About " + program, {217, 80}, IDC_ABOUT_ICON, {11, 17, 20, 20}, {160, 60, 50, 14}}),
      m_pTitleFont(MakeArialFont(18, platform::FW_BOLD)),
      m_pInfoFont(MakeArialFont(12, platform::FW_MEDIUM)),
      m_pVersionFont(MakeArialFont(14, platform::FW_MEDIUM))
{
    // The fonts already exist here, because members are built before the body runs, and AddLabel
    // keeps only their addresses.
    AddLabel({IDC_ABOUT_TITLE, {40, 10, 170, 14}, "Varnholt " + program, &m_pTitleFont});
    AddLabel({IDC_ABOUT_INFO, {40, 30, 170, 10}, "Additional Information:", &m_pInfoFont});
    // The version text is the application's string resource nIDVersion.
    AddLabel({IDC_ABOUT_VERSION,
              {40, 42, 170, 12},
              "  Version : " + platform::AfxGetApp()->LoadString(nIDVersion),
              &m_pVersionFont});
}

} // namespace common
