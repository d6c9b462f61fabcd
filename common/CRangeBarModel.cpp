// Scale, window edges, hit test and drag steps of the range strips.
#include "common/CRangeBarModel.h"

#include "platform/base/Convert.h"

#include <algorithm>

namespace common {

void CRangeBarModel::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
}

std::optional<double> CRangeBarModel::Scale(int width) const
{
    // Zero or negative width, or an empty range, gives no scale. Every caller then does nothing or
    // ends the drag.
    if (width <= 0 || m_nUpper == m_nLower)
        return std::nullopt;
    // Pixels per sample: width 200 over 0..1000 gives 0.2.
    return static_cast<double>(width) /
           (static_cast<double>(m_nUpper) - static_cast<double>(m_nLower));
}

std::optional<CRangeBarModel::Layout> CRangeBarModel::LayoutWindow(int width, int first, int last)
{
    const std::optional<double> s = Scale(width);
    if (!s)
        return std::nullopt;
    // Samples per pixel, at least 1: a scale of 0.2 gives 5.
    const double perSample = 1.0 / *s;
    // At scale 0.2, first 100 and last 300 give left 20 and right 60.
    Layout layout{platform::saturatingCast<int>(first * *s),
                  platform::saturatingCast<int>(last * *s),
                  perSample > 1 ? platform::saturatingCast<int>(perSample) : 1};
    m_fLeft = static_cast<float>(layout.left);
    m_fRight = static_cast<float>(layout.right);
    return layout;
}

bool CRangeBarModel::Press(int x, int y, int width, int height, int first, int last, int count)
{
    const std::optional<Layout> layout = LayoutWindow(width, first, last);
    // A window that already covers every sample, from 0 to count - 1, has nothing to drag.
    if (!layout || count <= 0 || (first == 0 && last == count - 1))
        return false;
    // Inside as a rectangle takes it: right and bottom edges excluded, so an empty window is
    // never hit and the grab fraction never divides by zero.
    if (x < layout->left || x >= layout->right || y < 0 || y >= height)
        return false;
    m_bDrag = true;
    // The fraction of the window's width where it was grabbed: x 30 in 20..60 gives 0.25.
    m_fGrab = static_cast<float>(static_cast<double>(x - layout->left) /
                                 static_cast<double>(layout->right - layout->left));
    return true;
}

CRangeBarModel::Step CRangeBarModel::MoveTo(int x, int width, int first, int last, int count)
{
    if (!m_bDrag)
        return {Step::Ignored};
    const std::optional<double> s = Scale(width);
    // A move outside the strip ends the drag.
    if (!s || x < 0 || x > width) {
        Release();
        return {Step::Ended};
    }
    const double span = (static_cast<double>(last) - first) * *s;
    // The grab point stays under the pointer, kept within 0..width. With x 100, a span of 40 and
    // grab 0.25, left is 90 and right is 130, which is samples 450..650 at scale 0.2.
    double left = std::max(x - span * m_fGrab, 0.0);
    double right = left + span;
    if (right > width) {
        right = width;
        left = right - span;
    }
    Step step{Step::Moved, std::max(platform::saturatingCast<int>(left / *s), 0),
              platform::saturatingCast<int>(right / *s)};
    // A last sample within two of the end snaps to count - 1, so the truncating division can still
    // reach the final sample.
    if (step.last >= count - 2)
        step.last = count - 1;
    return step;
}

bool CRangeBarModel::Release()
{
    const bool wasDragging = m_bDrag;
    m_bDrag = false;
    return wasDragging;
}

} // namespace common
