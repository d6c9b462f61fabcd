// The copied plots' layout.
#include "common/PlotLayout.h"

#include <algorithm>

namespace common {

CopiedPlotsLayout LayoutCopiedPlots(int plots, int gapLeft)
{
    using L = CopiedPlotsLayout;
    CopiedPlotsLayout layout;
    // Zero or negative counts are raised to one, so the picture has at least one plot row.
    plots = std::max(plots, 1);
    // Each plot adds its height and the margin above it, then one margin below the last plot and
    // the axis band follow: 3 plots give 205 x 3 + 5 + 40 = 660 rows.
    const int height = (L::kPlotHeight + L::kMargin) * plots + L::kMargin + L::kAxisHeight;
    layout.size = QSize(L::kWidth, height);
    layout.axisTop = height - L::kAxisHeight;
    layout.whole = QRect(0, 0, L::kWidth, height);
    layout.labelStrip = QRect(0, 0, L::kLabelWidth, height);
    layout.axisBand = QRect(0, layout.axisTop, L::kWidth, L::kAxisHeight);
    layout.topMargin = QRect(0, 0, L::kWidth, L::kMargin);
    layout.leftMargin = QRect(0, 0, L::kMargin, layout.axisTop);
    layout.rightMargin = QRect(L::kWidth - L::kMargin, 0, L::kMargin, layout.axisTop);
    for (int k = 0; k < plots; ++k) {
        // Plot k sits below k plots and k + 1 margins: k = 2 gives top 5 + 410 = 415. Its gap is
        // the margin band directly under it, from gapLeft to the right edge.
        const int top = L::kMargin + k * (L::kPlotHeight + L::kMargin);
        layout.plots.emplace_back(L::kMargin + L::kLabelWidth, top, L::kPlotWidth, L::kPlotHeight);
        layout.gaps.emplace_back(gapLeft, top + L::kPlotHeight, L::kWidth - gapLeft, L::kMargin);
    }
    return layout;
}

} // namespace common
