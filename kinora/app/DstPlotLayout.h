// Where the DST/GCD plots' parts go, as plain data: the value and sample axes beside the plot
// pane, the copied picture and the printed page. The painting (DstPlotDrawing.h, CDstPlotPane.h)
// draws what these give; keeping them apart lets every rectangle and label be checked without
// a window.
#pragma once

#include "kinora/app/DstViewRules.h"

#include "common/AxisPainter.h"
#include "common/PlotLayout.h"

#include <vector>

namespace kinora {

// Where one plot's curves go and how: x runs from left over width for the visible window, y
// from top to bottom for the value span.
struct CurveFrame
{
    double left = 0.0;
    double width = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    bool operator==(const CurveFrame &) const = default;
};
struct CurveStyle
{
    bool interpolate = false;
    bool circles = false;
    int radius = 2;
    // With interpolation, circles at the first pixel that reaches each sample (else at every
    // sample of the straight pieces).
    bool operator==(const CurveStyle &) const = default;
};

// The value axis beside plot top..bottom of the pane: five labels of vb .. vt from the bottom
// up, each as wide as its text (at most width - 4) and centred on its quarter line, the lowest
// on the plot's bottom and the highest on its top. Going up, a label is considered only when it
// ends at or above the top of the last considered one, and drawn only when it lies inside
// 0..paneHeight. Every quarter gets a tick from the right edge 3 pixels in.
common::AxisMarks DstValueAxisMarks(double vt, double vb, bool real, int top, int bottom,
                                    int paneHeight, int width, const common::TextExtent &extent);
// The sample axis over width pixels: a tick from y 0 to 3 at every label and the labels below
// them (numbered from 1), held inside the axis, each drawn only right of the last drawn one.
common::AxisMarks DstSampleAxisMarks(SampleWindow window, int width,
                                     const common::TextExtent &extent);

// The copied picture of plots plots (column: the chosen one, or -1 for every column from 0),
// with the value spans of the plots in their order.
struct CopiedSectionPlot
{
    int column = 0;
    CurveFrame curves;
    CurveStyle style;
    std::vector<common::AxisText> valueLabels; // DT_RIGHT, single line
};
struct CopiedSectionLayout
{
    common::CopiedPlotsLayout frame;
    std::vector<CopiedSectionPlot> plots;       // none while last < first
    std::vector<common::AxisText> sampleLabels; // DT_LEFT, single line, not clipped
    QRect sampleTitle;
};
CopiedSectionLayout LayoutCopiedSection(int plots, int column, SampleWindow window,
                                        bool interpolate, const std::vector<ValueSpan> &spans,
                                        const common::TextExtent &extent);

// One printed page of a section's plots, from the printer's resolution (lpx, lpy) and its
// printable width and height: the title band, and for each plot its frame, curves, "Sample"
// title, sample labels (counted from 0) and value labels with the grid lines between them, and
// its column name beside it. fromPlotView: the plot view's interpolation and circles.
struct PrintedSectionPlot
{
    int column = 0;
    QRect frame;
    CurveFrame curves;
    QRect sampleTitle;                          // DT_CENTER | DT_BOTTOM
    std::vector<common::AxisText> sampleLabels; // DT_LEFT, not clipped
    std::vector<common::AxisText> valueLabels;  // DT_RIGHT, not clipped
    std::vector<QLine> grid;
    common::AxisText name; // DT_LEFT | DT_VCENTER, not clipped
};
struct PrintedSectionPage
{
    QRect title;
    CurveStyle style;
    std::vector<PrintedSectionPlot> plots;
};
struct SectionPageSetup
{
    int lpx = 1;
    int lpy = 1;
    int width = 0;
    int height = 0;
    int firstColumn = 0;
    SampleWindow window;
    bool fromPlotView = false;
    bool interpolate = false;
};
PrintedSectionPage LayoutSectionPage(const SectionPageSetup &setup,
                                     const std::vector<ValueSpan> &spans,
                                     const common::TextExtent &extent);

} // namespace kinora
