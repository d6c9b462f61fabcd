// The programs' About box.
#include "common/CAboutBox.h"

#include "platform/ui/AfxImages.h"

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
    AddControl(new QLabel, m_nIconID, i.x(), i.y(), i.width(), i.height());
    SetIcon(AfxLoadIcon(128));
    const QRect &o = layout.ok;
    auto *ok = AddControl(new QPushButton("OK"), IDOK, o.x(), o.y(), o.width(), o.height());
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

void CAboutBox::SetIcon(const QIcon &icon)
{
    if (auto *label = qobject_cast<QLabel *>(GetDlgItem(m_nIconID)))
        label->setPixmap(icon.pixmap(32, 32));
}

void CAboutBox::AddLabel(const Label &label)
{
    const QRect &r = label.rect;
    AddControl(new QLabel, label.id, r.x(), r.y(), r.width(), r.height());
    m_labels.push_back(label);
}

BOOL CAboutBox::OnInitDialog()
{
    for (const Label &l : m_labels) {
        if (auto *label = qobject_cast<QLabel *>(GetDlgItem(l.id))) {
            label->setFont((*l.font)->m_font);
            label->setText(l.text);
        }
    }
    return TRUE;
}

} // namespace common
