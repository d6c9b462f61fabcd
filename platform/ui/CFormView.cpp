// Form views with growth shares and scroll bars.
#include "platform/ui/CFormView.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

// Example: a 400x300 view, a 500x280 form and 16-pixel bars give a horizontal bar (400 < 500) but
// no vertical one (300 - 16 = 284 is not below 280), a 400x284 room, hMax 500 - 400 = 100 and
// growth (0, 4).
FormScrollState ComputeFormScroll(QSize view, QSize designed, int barExtent)
{
    FormScrollState state;
    // With no designed size no bar shows, and the whole room counts as growth.
    if (designed.width() > 0 && designed.height() > 0) {
        state.horizontal = view.width() < designed.width();
        state.vertical = view.height() < designed.height();
        // A bar takes room from the other direction, which may then need its bar too.
        if (state.horizontal && !state.vertical)
            state.vertical = view.height() - barExtent < designed.height();
        if (state.vertical && !state.horizontal)
            state.horizontal = view.width() - barExtent < designed.width();
    }
    state.client = QSize(std::max(0, view.width() - (state.vertical ? barExtent : 0)),
                         std::max(0, view.height() - (state.horizontal ? barExtent : 0)));
    if (state.horizontal)
        state.hMax = std::max(0, designed.width() - state.client.width());
    if (state.vertical)
        state.vMax = std::max(0, designed.height() - state.client.height());
    // In a direction that scrolls, the room is below the designed size, so the growth there is 0
    // and anchored controls keep their designed places.
    state.growth = QSize(std::max(0, state.client.width() - designed.width()),
                         std::max(0, state.client.height() - designed.height()));
    return state;
}

CFormView::CFormView(UINT nIDTemplate)
    : CDlgControls(this), m_nIDTemplate(nIDTemplate),
      m_pHScroll(new QScrollBar(Qt::Horizontal, this)),
      m_pVScroll(new QScrollBar(Qt::Vertical, this))
{
    // Both bars start hidden; LayoutControls shows the ones the size needs, and their object names
    // let a derived form find them.
    for (QScrollBar *bar : {m_pHScroll, m_pVScroll}) {
        bar->setObjectName(bar == m_pHScroll ? "formHorzScrollBar" : "formVertScrollBar");
        bar->hide();
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
    }
}

void CFormView::PlaceControl(QWidget *control, int id, const QRect &dlu)
{
    CDlgControls::PlaceControl(control, id, dlu);
    // Kept after the base has placed the control and before the scroll offset is taken off, so the
    // rectangle is the unscrolled, designed one.
    m_designedRects[id] = control->geometry();
    m_controls.emplace_back(control);
    // A control added to a scrolled form goes where its designed place has scrolled to.
    control->move(control->pos() - m_scroll);
}

void CFormView::SetReferenceControl(int id)
{
    // The bottom-right pixel plus one: a control at (10,20) of 100x30 has right() 109, so the
    // width is 110. An unknown id keeps the old size but still lays out.
    auto it = m_designedRects.find(id);
    if (it != m_designedRects.end())
        m_designed = QSize(it->second.right() + 1, it->second.bottom() + 1);
    LayoutControls();
}

void CFormView::SetAnchors(int id, int left, int right, int top, int bottom)
{
    auto it = m_designedRects.find(id);
    // Only controls placed through PlaceControl have a designed rectangle to grow from; other ids
    // are ignored.
    if (it == m_designedRects.end())
        return;
    m_anchors[id] = Anchor{it->second, left, right, top, bottom};
    LayoutControls();
}

void CFormView::ScrollToPosition(QPoint position)
{
    // QScrollBar clamps each value to its range, and a changed value reaches OnScrolled through
    // valueChanged.
    m_pHScroll->setValue(position.x());
    m_pVScroll->setValue(position.y());
}

void CFormView::LayoutControls()
{
    // OnScrolled calls back here; the flag stops that nesting.
    if (m_bLayingOut)
        return;
    m_bLayingOut = true;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const FormScrollState state = ComputeFormScroll(size(), m_designed, extent);
    {
        // Blocked so that setRange cutting the value back does not call OnScrolled halfway
        // through; it is called once everything is set.
        const QSignalBlocker quietH(m_pHScroll);
        const QSignalBlocker quietV(m_pVScroll);
        m_pHScroll->setRange(0, state.hMax);
        m_pVScroll->setRange(0, state.vMax);
        m_pHScroll->setPageStep(std::max(1, state.client.width()));
        m_pVScroll->setPageStep(std::max(1, state.client.height()));
        const int line = std::max(1, fontMetrics().height());
        m_pHScroll->setSingleStep(line);
        m_pVScroll->setSingleStep(line);
        // Each bar is as long as the room, so the two stop short of the corner and do not overlap.
        m_pHScroll->setGeometry(0, height() - extent, state.client.width(), extent);
        m_pVScroll->setGeometry(width() - extent, 0, extent, state.client.height());
        m_pHScroll->setVisible(state.horizontal);
        m_pVScroll->setVisible(state.vertical);
    }
    // The ranges may have cut the position back.
    OnScrolled();
    const int dx = state.growth.width();
    const int dy = state.growth.height();
    for (const auto &[id, anchor] : m_anchors) {
        QWidget *control = GetDlgItem(id);
        if (!control)
            continue;
        const QRect &r = anchor.designed;
        // Example: 40 pixels of growth with left 0 and right 100 keeps the left edge and widens
        // the control by 40; integer division drops fractions (3 pixels at 50 is 1).
        const int left = r.left() + dx * anchor.left / 100;
        const int right = r.left() + r.width() + dx * anchor.right / 100;
        const int top = r.top() + dy * anchor.top / 100;
        const int bottom = r.top() + r.height() + dy * anchor.bottom / 100;
        control->setGeometry(left - m_scroll.x(), top - m_scroll.y(), std::max(0, right - left),
                             std::max(0, bottom - top));
    }
    // Keeps the bars above any control placed beneath them.
    m_pHScroll->raise();
    m_pVScroll->raise();
    m_bLayingOut = false;
}

void CFormView::OnScrolled()
{
    const QPoint position(m_pHScroll->value(), m_pVScroll->value());
    const QPoint delta = position - m_scroll;
    if (delta.isNull())
        return;
    m_scroll = position;
    // Deleted controls, and controls moved to another parent, are skipped.
    for (const QPointer<QWidget> &control : m_controls) {
        if (control && control->parentWidget() == this)
            control->move(control->pos() - delta);
    }
    // The anchored controls are placed from their designed places.
    if (!m_bLayingOut && !m_anchors.empty())
        LayoutControls();
}

void CFormView::resizeEvent(QResizeEvent *event)
{
    CView::resizeEvent(event);
    LayoutControls();
}

void CFormView::wheelEvent(QWheelEvent *event)
{
    // The wheel over the form's own background scrolls it, as over its scroll bars.
    QScrollBar *bar = !m_pVScroll->isHidden()   ? m_pVScroll
                      : !m_pHScroll->isHidden() ? m_pHScroll
                                                : nullptr;
    if (bar)
        QApplication::sendEvent(bar, event);
    else
        CView::wheelEvent(event);
}

} // namespace platform
