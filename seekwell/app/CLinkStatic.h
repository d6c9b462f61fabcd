// A static text shown as a web link: link colours, underlined while the mouse is over it, a
// hand cursor and a tooltip with the address; a click opens the address with the desktop's
// handler. There is no other way of opening it: no command line is ever built.
#pragma once

#include "platform/ui/CPaintedCtrl.h"
#include "platform/ui/Gdi.h"

#include <QFont>

namespace seekwell {

using platform::BOOL;
using platform::COLORREF;
using platform::UINT;

// "Unable to open hyperlink:" and the text for an opening's result code.
QString OpenErrorText(int code);

class CLinkStatic : public platform::CPaintedCtrl
{
public:
    enum class State { Link, Visited, Hover };

    explicit CLinkStatic(QWidget *parent = nullptr);

    // Takes the control as the dialog made it: an empty address becomes its text, an empty
    // text shows the address; fonts, size, cursor and tooltip are set up.
    void PreSubclassWindow();

    void SetUrl(const QString &address);
    QString GetUrl() const { return m_strAddress; }
    // The result of the opening (above 32 on success).
    int GotoUrl(const QString &address);
    void SetVisited(BOOL visited);
    BOOL IsVisited() const { return m_bVisited; }
    // 1 always underlined, 0 never, -1 while the mouse is over the link.
    void SetUnderlineMode(int mode);
    bool IsUnderlined() const { return m_bUnderlined; }
    void FitToText();
    void ShowOpenError(int code);
    State GetState() const;
    // The text colour of the current state: hover, else visited, else not yet visited.
    COLORREF GetTextColor() const;

    COLORREF m_clrLink = platform::RGB(0, 0, 238);
    COLORREF m_clrVisited = platform::RGB(85, 26, 139);
    COLORREF m_clrHover = platform::RGB(255, 0, 0);
    // Alignment styles of the static text (SS_CENTER, SS_RIGHT, SS_CENTERIMAGE), which fitting
    // to the text keeps.
    UINT m_nStyle = 0;

protected:
    void OnPaint(platform::CDC &dc) override;
    void OnMouseMove(UINT nFlags, QPoint point) override;
    void OnMouseLeave() override;
    void OnClicked() override;

private:
    void SetUnderlined(bool underlined);

    BOOL m_bHover = platform::FALSE;
    BOOL m_bVisited = platform::FALSE;
    int m_nUnderlineMode = -1;
    BOOL m_bFitToText = platform::TRUE;
    QString m_strAddress;
    QFont m_fontUnderlined;
    QFont m_fontPlain;
    bool m_bUnderlined = false;
    bool m_bAttached = false;
};

} // namespace seekwell
