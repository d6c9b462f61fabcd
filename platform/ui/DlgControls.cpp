// Control helpers shared by dialogs, property pages and form views.
#include "platform/ui/DlgControls.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceNumberHook.h"

#include "platform/base/NumberText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cfloat>
#include <cmath>

namespace platform {

namespace {

// A whole number as the integer fields take it: an optional sign ('-' only where signed) and
// decimal digits, nothing else. Digits beyond the field's 32 bits are a number of the kind that
// no bound can take.
enum class IntegerText {
    Ok,
    NotInteger,
    Beyond,
};

IntegerText ParseIntegerText(const QString &field, bool bSigned, long long &value)
{
    const QString text = field.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if ((negative && !bSigned) || i == text.size())
        return IntegerText::NotInteger;
    const long long limit = bSigned ? (negative ? 2147483648LL : 2147483647LL) : 4294967295LL;
    long long v = 0;
    bool beyond = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch < '0' || ch > '9')
            return IntegerText::NotInteger;
        if (!beyond)
            v = v * 10 + (ch.unicode() - '0');
        beyond = beyond || v > limit;
    }
    if (beyond)
        return IntegerText::Beyond;
    value = negative ? -v : v;
    return IntegerText::Ok;
}

// A number as the float fields take it: the whole text a C-locale number whose value a float
// can hold ("1e39" is beyond it and would become infinity).
bool ParseFloatText(const QString &field, float &value)
{
    const std::string text = field.trimmed().toStdString();
    std::size_t used = 0;
    const double parsed = platform::parseDouble(text, &used);
    if (text.empty() || used != text.size() || !std::isfinite(parsed) ||
        std::fabs(parsed) > static_cast<double>(FLT_MAX))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

QString FrameworkText(UINT id)
{
    if (CWinApp *app = AfxGetApp())
        return app->LoadString(id);
    const auto &strings = AfxFrameworkStrings();
    auto it = strings.find(id);
    return it != strings.end() ? it->second : QString();
}

} // namespace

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

QWidget *CDlgControls::GetDlgItem(int id) const
{
    return m_pHost->findChild<QWidget *>(QString::number(id));
}

void CDlgControls::SetDlgItemText(int id, const QString &text)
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
    else if (auto *combo = qobject_cast<QComboBox *>(item); combo && combo->isEditable())
        combo->setEditText(text);
}

QString CDlgControls::GetDlgItemText(int id) const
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
    if (auto *combo = qobject_cast<QComboBox *>(item))
        return combo->currentText();
    return QString();
}

void CDlgControls::CheckDlgButton(int id, int nCheck)
{
    if (auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id)))
        button->setChecked(nCheck != 0);
}

int CDlgControls::IsDlgButtonChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id));
    return button && button->isChecked() ? 1 : 0;
}

void CDlgControls::GotoDlgCtrl(QWidget *control)
{
    if (!control)
        return;
    // Set while the message box that refused the value may still hold the activation: the
    // window gives this control the focus back when it is active again, and a line edit
    // keeps its selection through that.
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
}

void CDlgControls::RefuseField(int id, const QString &message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(id));
}

bool CDlgControls::GetIntegerField(int id, bool bSigned, long long nMin, long long nMax,
                                   bool bounded, long long &value)
{
    long long parsed = 0;
    const IntegerText kind = ParseIntegerText(GetDlgItemText(id), bSigned, parsed);
    if (kind == IntegerText::Ok && parsed >= nMin && parsed <= nMax) {
        value = parsed;
        return true;
    }
    if (kind != IntegerText::NotInteger && bounded)
        RefuseField(id, FrameworkText(AFX_IDP_PARSE_INT_RANGE)
                            .arg(QString::fromStdString(formatInt(nMin)),
                                 QString::fromStdString(formatInt(nMax))));
    else
        RefuseField(id, FrameworkText(bSigned ? AFX_IDP_PARSE_INT : AFX_IDP_PARSE_UINT));
    return false;
}

bool CDlgControls::GetDlgItemInt(int id, int &value, int nMin, int nMax)
{
    long long parsed = 0;
    if (!GetIntegerField(id, true, nMin, nMax, nMin != INT_MIN || nMax != INT_MAX, parsed))
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool CDlgControls::GetDlgItemUInt(int id, UINT &value, UINT nMin, UINT nMax)
{
    long long parsed = 0;
    if (!GetIntegerField(id, false, nMin, nMax, nMin != 0 || nMax != UINT_MAX, parsed))
        return false;
    value = static_cast<UINT>(parsed);
    return true;
}

bool CDlgControls::GetDlgItemFloat(int id, float &value)
{
    float parsed = 0;
    if (!ParseFloatText(GetDlgItemText(id), parsed)) {
        RefuseField(id, FrameworkText(AFX_IDP_PARSE_REAL));
        return false;
    }
    value = parsed;
    return true;
}

void CDlgControls::SetDlgItemInt(int id, long long value)
{
    SetDlgItemText(id, QString::fromStdString(formatInt(value)));
}

void CDlgControls::SetDlgItemFloat(int id, float value)
{
    // As the number fields always showed a float: the shortest "%g" form.
    SetDlgItemText(id, QString::fromStdString(formatGeneral(value)));
}

void CDlgControls::PlaceControl(QWidget *control, int id, const QRect &dlu)
{
    control->setParent(m_pHost);
    control->setObjectName(QString::number(id));
    QRect rect = MapDialogRect(m_pHost->font(), dlu);
    // A combo box's template height includes its open list; the box itself is one line.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        rect.setHeight(combo->sizeHint().height());
    control->setGeometry(rect);
    if (const ResourceNumberHook &hook = AfxResourceNumberHook())
        hook(ResourceKind::Control, id, m_pHost);
}

} // namespace platform
