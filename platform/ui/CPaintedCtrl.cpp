// Painted static controls: mouse and menu notices, capture, cursor, and the layout step that
// runs ahead of painting.
#include "platform/ui/CPaintedCtrl.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/Gdi.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

const QEvent::Type kLayoutEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

UINT KeyFlags(const QMouseEvent *event)
{
    UINT flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

CPaintedCtrl::CPaintedCtrl(QWidget *parent) : QWidget(parent)
{
    // Moves without a button held reach the control too (links underline on hover).
    setMouseTracking(true);
    // A click gives the control the keyboard, so the menu key can open its context menu.
    setFocusPolicy(Qt::ClickFocus);
}

void CPaintedCtrl::SetWindowText(const QString &text)
{
    m_strText = text;
    Invalidate();
}

void CPaintedCtrl::Invalidate(BOOL)
{
    RequestLayout();
    update();
}

void CPaintedCtrl::RedrawWindow()
{
    if (m_bLayoutDue)
        RunLayout();
    repaint();
}

void CPaintedCtrl::RequestLayout()
{
    m_bLayoutDue = true;
    if (!m_bLayoutPosted) {
        m_bLayoutPosted = true;
        // Posted now, it is handled before the window's next paint pass is.
        QCoreApplication::postEvent(this, new QEvent(kLayoutEvent));
    }
}

void CPaintedCtrl::RunLayout()
{
    m_bLayoutDue = false;
    OnLayout();
}

void CPaintedCtrl::SetCapture()
{
    m_bCapture = true;
    if (isVisible())
        grabMouse();
}

void CPaintedCtrl::ReleaseCapture()
{
    if (m_bCapture && QWidget::mouseGrabber() == this)
        releaseMouse();
    m_bCapture = false;
}

QCursor CPaintedCtrl::SetCursor(const QCursor &cursor)
{
    const QCursor old = this->cursor();
    setCursor(cursor);
    if (m_bCapture && QWidget::mouseGrabber() == this)
        grabMouse(cursor);
    return old;
}

CFrameWnd *CPaintedCtrl::GetTopLevelFrame() const
{
    return dynamic_cast<CFrameWnd *>(window());
}

void CPaintedCtrl::OnPaint(CDC &dc)
{
    // As a plain static: its text on the dialog's face.
    dc.FillSolidRect(GetClientRect(), GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.DrawText(m_strText, GetClientRect(), DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

bool CPaintedCtrl::event(QEvent *event)
{
    if (event->type() == kLayoutEvent) {
        m_bLayoutPosted = false;
        if (m_bLayoutDue) {
            RunLayout();
            update();
        }
        return true;
    }
    return QWidget::event(event);
}

void CPaintedCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CDC dc(&painter, this);
    OnPaint(dc);
}

void CPaintedCtrl::resizeEvent(QResizeEvent *)
{
    RunLayout();
}

void CPaintedCtrl::showEvent(QShowEvent *)
{
    RunLayout();
}

void CPaintedCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressedInside = true;
        OnLButtonDown(KeyFlags(event), event->position().toPoint());
    }
}

void CPaintedCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    OnLButtonUp(KeyFlags(event), point);
    const bool click = m_bPressedInside && rect().contains(point);
    m_bPressedInside = false;
    if (click)
        OnClicked();
}

void CPaintedCtrl::mouseMoveEvent(QMouseEvent *event)
{
    OnMouseMove(KeyFlags(event), event->position().toPoint());
}

void CPaintedCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click comes as the double-click alone, its release as a
    // release, as the programs were written for.
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_bPressedInside = false;
        OnLButtonDblClk(KeyFlags(event), point);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDblClk(KeyFlags(event), point);
    }
}

void CPaintedCtrl::leaveEvent(QEvent *)
{
    OnMouseLeave();
}

void CPaintedCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    OnContextMenu(event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1)
                                                                 : event->globalPos());
    event->accept();
}

} // namespace platform
