// Form views with growth shares.
#include "platform/ui/CFormView.h"

#include <algorithm>

namespace platform {

CFormView::CFormView(UINT nIDTemplate) : CDlgControls(this), m_nIDTemplate(nIDTemplate) {}

void CFormView::PlaceControl(QWidget *control, int id, const QRect &dlu)
{
    CDlgControls::PlaceControl(control, id, dlu);
    m_designedRects[id] = control->geometry();
}

void CFormView::SetReferenceControl(int id)
{
    auto it = m_designedRects.find(id);
    if (it != m_designedRects.end())
        m_designed = QSize(it->second.right() + 1, it->second.bottom() + 1);
}

void CFormView::SetAnchors(int id, int left, int right, int top, int bottom)
{
    auto it = m_designedRects.find(id);
    if (it == m_designedRects.end())
        return;
    m_anchors[id] = Anchor{it->second, left, right, top, bottom};
    LayoutControls();
}

void CFormView::LayoutControls()
{
    const int dx = std::max(0, width() - m_designed.width());
    const int dy = std::max(0, height() - m_designed.height());
    for (const auto &[id, anchor] : m_anchors) {
        QWidget *control = GetDlgItem(id);
        if (!control)
            continue;
        const QRect &r = anchor.designed;
        const int left = r.left() + dx * anchor.left / 100;
        const int right = r.left() + r.width() + dx * anchor.right / 100;
        const int top = r.top() + dy * anchor.top / 100;
        const int bottom = r.top() + r.height() + dy * anchor.bottom / 100;
        control->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
}

void CFormView::resizeEvent(QResizeEvent *event)
{
    CView::resizeEvent(event);
    LayoutControls();
}

} // namespace platform
