// A static control the program paints itself: plot panes, axes, range bars, links and styled
// labels. It paints through CDC, reports left presses, moves and releases, both double-clicks
// and context menus (from the keyboard with the position (-1, -1)), captures the mouse, sets
// and restores its cursor, and repaints at once on request.
//
// Work that shows, hides or re-ranges other controls (a trackbar beside a plot) belongs in
// OnLayout, which runs before painting: when the control is shown or resized, and after
// Invalidate or RequestLayout, ahead of the paint they cause. OnPaint only draws.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace platform {

class CDC;
class CFrameWnd;

class CPaintedCtrl : public QWidget
{
public:
    explicit CPaintedCtrl(QWidget *parent = nullptr);

    // The control's text (a label's caption, a link's address text).
    void SetWindowText(const QString &text);
    QString GetWindowText() const { return m_strText; }

    QRect GetClientRect() const { return rect(); }
    QPoint ClientToScreen(const QPoint &point) const { return mapToGlobal(point); }

    // Asks for a layout step and a paint after it.
    void Invalidate(BOOL bErase = TRUE);
    // Paints at once, after the layout step when one is due.
    void RedrawWindow();
    // Asks for a layout step before the next paint.
    void RequestLayout();

    // Every mouse notice comes to this control until ReleaseCapture.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_bCapture; }

    // Shows the cursor over the control (and everywhere while it holds the capture); returns the
    // one shown before, for putting it back.
    QCursor SetCursor(const QCursor &cursor);

    // The main window the control sits in (the first ancestor that is not a child window), when
    // it is a frame: popup menus tracked there send their commands through it.
    CFrameWnd *GetTopLevelFrame() const;

protected:
    virtual void OnLayout() {}
    virtual void OnPaint(CDC &dc);
    virtual void OnLButtonDown(UINT nFlags, QPoint point) {}
    virtual void OnLButtonUp(UINT nFlags, QPoint point) {}
    virtual void OnMouseMove(UINT nFlags, QPoint point) {}
    virtual void OnLButtonDblClk(UINT nFlags, QPoint point) {}
    virtual void OnRButtonDblClk(UINT nFlags, QPoint point) {}
    virtual void OnMouseLeave() {}
    // Left press and release both inside the control.
    virtual void OnClicked() {}
    // The screen position of the mouse, or (-1, -1) when the menu key or Shift+F10 asked.
    virtual void OnContextMenu(QPoint screenPoint) {}

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void RunLayout();
    QString m_strText;
    bool m_bLayoutDue = true;
    bool m_bLayoutPosted = false;
    bool m_bCapture = false;
    bool m_bPressedInside = false;
};

} // namespace platform
