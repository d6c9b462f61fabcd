// Dialogs.
#include "platform/ui/CDialog.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/NumberText.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

namespace platform {

QRect MapDialogRect(const QFont &font, const QRect &dlu)
{
    const QFontMetrics fm(font);
    const int baseX =
        (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 26) / 52;
    const int baseY = fm.height();
    auto mx = [baseX](int v) { return (v * baseX + 2) / 4; };
    auto my = [baseY](int v) { return (v * baseY + 4) / 8; };
    return QRect(mx(dlu.x()), my(dlu.y()), mx(dlu.width()), my(dlu.height()));
}

CDialog::CDialog(UINT nIDTemplate, QWidget *pParentWnd)
    : QDialog(pParentWnd), m_nIDTemplate(nIDTemplate)
{
    setObjectName(QString::number(nIDTemplate));
}

int CDialog::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    m_bCreated = true;
    const int result = exec();
    m_bCreated = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, QWidget *pParentWnd)
{
    if (nIDTemplate)
        m_nIDTemplate = nIDTemplate;
    if (pParentWnd && pParentWnd != parentWidget())
        setParent(pParentWnd, windowFlags());
    m_bCreated = true;
    OnInitDialog();
    show();
    return TRUE;
}

BOOL CDialog::DestroyWindow()
{
    if (!m_bCreated)
        return FALSE;
    m_bCreated = false;
    hide();
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    done(nResult);
}

QWidget *CDialog::GetDlgItem(int id) const
{
    return findChild<QWidget *>(QString::number(id));
}

void CDialog::SetDlgItemText(int id, const QString &text)
{
    QWidget *item = GetDlgItem(id);
    if (auto *label = qobject_cast<QLabel *>(item))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(item))
        edit->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(item))
        plain->setPlainText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(item))
        button->setText(text);
}

QString CDialog::GetDlgItemText(int id) const
{
    QWidget *item = GetDlgItem(id);
    if (auto *label = qobject_cast<QLabel *>(item))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(item))
        return edit->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(item))
        return plain->toPlainText();
    if (auto *button = qobject_cast<QAbstractButton *>(item))
        return button->text();
    return QString();
}

void CDialog::CheckDlgButton(int id, int nCheck)
{
    if (auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id)))
        button->setChecked(nCheck != 0);
}

int CDialog::IsDlgButtonChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id));
    return button && button->isChecked() ? 1 : 0;
}

bool CDialog::GetDlgItemFloat(int id, float &value)
{
    const std::string text = GetDlgItemText(id).trimmed().toStdString();
    std::size_t used = 0;
    const double parsed = platform::parseDouble(text, &used);
    if (text.empty() || used != text.size() || !std::isfinite(parsed)) {
        AfxMessageBox(AfxGetApp() ? AfxGetApp()->LoadString(AFX_IDP_PARSE_REAL)
                                  : QString("Please enter a number."),
                      MB_OK | MB_ICONEXCLAMATION);
        if (QWidget *item = GetDlgItem(id))
            item->setFocus();
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

void CDialog::SetDlgItemFloat(int id, float value)
{
    // As the number fields always showed a float: the shortest "%g" form.
    SetDlgItemText(id, QString::fromStdString(platform::formatGeneral(value)));
}

void CDialog::SetTemplateSize(int cx, int cy)
{
    resize(MapDialogRect(font(), QRect(0, 0, cx, cy)).size());
}

void CDialog::PlaceControl(QWidget *control, int id, const QRect &dlu)
{
    control->setParent(this);
    control->setObjectName(QString::number(id));
    control->setGeometry(MapDialogRect(font(), dlu));
}

} // namespace platform
