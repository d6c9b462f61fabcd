// Layout of the copied picture of stacked plots that the C3D and DST plot views of Kinora and
// the plot view of Stavlo put on the clipboard: the same fixed geometry for any number of plots.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace common {

// Plots 400 x 200 pixels right of a 100-pixel label strip, 5 pixels apart and from the edges,
// above a 40-pixel axis band: 510 x (205 x plots + 45) pixels.
struct CopiedPlotsLayout
{
    static constexpr int kMargin = 5;
    static constexpr int kLabelWidth = 100;
    static constexpr int kPlotWidth = 400;
    static constexpr int kPlotHeight = 200;
    static constexpr int kAxisHeight = 40;
    static constexpr int kWidth = 2 * kMargin + kLabelWidth + kPlotWidth;

    QSize size;
    int axisTop = 0;          // the top of the axis band
    QRect whole;              // the whole picture
    QRect labelStrip;         // x 0 .. 100, the whole height
    QRect axisBand;           // the last 40 rows
    QRect topMargin;          // y 0 .. 5, the whole width
    QRect leftMargin;         // x 0 .. 5, down to the axis band
    QRect rightMargin;        // x 505 .. 510, down to the axis band
    std::vector<QRect> plots; // plot k: x 105 .. 505, y 5 + 205 k .. 205 + 205 k
    std::vector<QRect> gaps;  // the 5 rows below each plot, from gapLeft to the right edge
};
// The layout of plots plots (at least one); gapLeft: where the bands below the plots start.
CopiedPlotsLayout LayoutCopiedPlots(int plots, int gapLeft = 0);

} // namespace common
