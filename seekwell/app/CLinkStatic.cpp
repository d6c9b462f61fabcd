// The link control.
#include "seekwell/app/CLinkStatic.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/NumberText.h"

#include <QApplication>
#include <QFontMetrics>

namespace seekwell {

using namespace platform;

// A code found in the table gives its text; any other, such as 4, keeps the "Unknown Error (4)
// occurred." text.
QString OpenErrorText(int code)
{
    static const std::pair<int, const char *> kTexts[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
             "being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
    };
    QString text = QString::fromStdString(platform::formatv("Unknown Error (%d) occurred.", code));
    for (const auto &[number, message] : kTexts)
        if (number == code)
            text = message;
    return "Unable to open hyperlink:\n\n" + text;
}

CLinkStatic::CLinkStatic(QWidget *parent) : CPaintedCtrl(parent)
{
    // Without mouse tracking, moves arrive only while a button is held, and the hover state would
    // not follow the pointer.
    setMouseTracking(true);
}

void CLinkStatic::PreSubclassWindow()
{
    if (m_strAddress.isEmpty())
        m_strAddress = GetWindowText();
    if (GetWindowText().isEmpty())
        SetWindowText(m_strAddress);
    m_fontPlain = font();
    m_fontPlain.setUnderline(false);
    m_fontUnderlined = m_fontPlain;
    m_fontUnderlined.setUnderline(true);
    // From here on SetUrl, SetVisited, SetUnderlineMode and FitToText act on the control; before
    // this they only store their values.
    m_bAttached = true;
    FitToText();
    SetCursor(QCursor(Qt::PointingHandCursor));
    m_nUnderlineMode = -2; // so that the mode below is applied
    // With mode -1 the link starts plain and underlines only while the mouse is over it.
    SetUnderlineMode(-1);
    setToolTip(m_strAddress);
}

void CLinkStatic::SetUrl(const QString &address)
{
    m_strAddress = address;
    // Before PreSubclassWindow only the address is kept; PreSubclassWindow sets the tooltip from
    // it later.
    if (m_bAttached) {
        FitToText();
        setToolTip(address);
    }
}

int CLinkStatic::GotoUrl(const QString &address)
{
    // The desktop's handler only: a failure is reported, never retried another way.
    return AfxShellOpen(address) ? kOpenSucceeded : SE_ERR_NOASSOC;
}

void CLinkStatic::SetVisited(BOOL visited)
{
    m_bVisited = visited;
    if (m_bAttached)
        RedrawWindow();
}

void CLinkStatic::SetUnderlineMode(int mode)
{
    // The mode is stored even when nothing changes on screen; only mode 1 underlines at once,
    // while -1 and 0 make the link plain until a hover.
    if (mode != m_nUnderlineMode && m_bAttached) {
        SetUnderlined(mode == 1);
        RedrawWindow();
    }
    m_nUnderlineMode = mode;
}

void CLinkStatic::SetUnderlined(bool underlined)
{
    m_bUnderlined = underlined;
    setFont(underlined ? m_fontUnderlined : m_fontPlain);
}

void CLinkStatic::FitToText()
{
    if (!m_bAttached || !m_bFitToText)
        return;
    // Measured with the underlined font, so the box fits the text in either font; the top-left
    // corner stays where it was.
    const QSize text = QFontMetrics(m_fontUnderlined).size(Qt::TextSingleLine, GetWindowText());
    const QRect old = geometry();
    QRect fitted(old.topLeft(), text);
    if (m_nStyle & SS_CENTERIMAGE) {
        fitted.setHeight(old.height());
        fitted.moveTop(old.top());
    }
    // Centring keeps the text's middle where the box's was: a box at left 40 and 120 wide, with a
    // text 80 wide, gives left 60.
    if (m_nStyle & SS_CENTER)
        fitted.moveLeft(old.left() + (old.width() - text.width()) / 2);
    else if (m_nStyle & SS_RIGHT)
        fitted.moveRight(old.right());
    setGeometry(fitted);
}

CLinkStatic::State CLinkStatic::GetState() const
{
    // Hover wins over visited, so a visited link still turns to the hover colour under the mouse.
    if (m_bHover)
        return State::Hover;
    return m_bVisited ? State::Visited : State::Link;
}

COLORREF CLinkStatic::GetTextColor() const
{
    switch (GetState()) {
    case State::Hover:
        return m_clrHover;
    case State::Visited:
        return m_clrVisited;
    case State::Link:
        break;
    }
    return m_clrLink;
}

void CLinkStatic::OnPaint(CDC &dc)
{
    dc.FillSolidRect(GetClientRect(), GetSysColor(COLOR_BTNFACE));
    CFont link;
    link.m_font = font();
    CFont *old = dc.SelectObject(&link);
    dc.SetTextColor(GetTextColor());
    dc.SetBkMode(TRANSPARENT);
    // Centre takes precedence over right when both styles are set.
    const UINT align = (m_nStyle & SS_CENTER)  ? DT_CENTER
                       : (m_nStyle & SS_RIGHT) ? DT_RIGHT
                                               : DT_LEFT;
    dc.DrawText(GetWindowText(), GetClientRect(), align | DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(old);
}

void CLinkStatic::OnMouseMove(UINT, QPoint)
{
    // Only the first move after entering changes state and repaints; later moves return early.
    if (m_bHover)
        return;
    m_bHover = TRUE;
    if (m_nUnderlineMode == -1)
        SetUnderlined(true);
    RedrawWindow();
}

void CLinkStatic::OnMouseLeave()
{
    if (!m_bHover)
        return;
    m_bHover = FALSE;
    // Mode 1 stays underlined after the mouse leaves; modes -1 and 0 become plain.
    if (m_nUnderlineMode != 1)
        SetUnderlined(false);
    RedrawWindow();
}

void CLinkStatic::OnClicked()
{
    m_bHover = FALSE;
    const int result = GotoUrl(m_strAddress);
    // A failed opening also clears an earlier visited state; only a result above 32 counts as
    // opened.
    m_bVisited = result > 32 ? TRUE : FALSE;
    if (m_bVisited) {
        RedrawWindow();
        return;
    }
    QApplication::beep();
    ShowOpenError(result);
}

void CLinkStatic::ShowOpenError(int code)
{
    AfxMessageBox(OpenErrorText(code), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace seekwell
