// Drawing the plots of a numeric DST/GCD section: one column's curves, a plot's grid, a
// printed page and the copied picture. The plot pane, the plot view and the tree view share
// them; each states where the curves go and how they are drawn.
#pragma once

#include "kinora/app/DstPlotLayout.h"

#include <QRect>

#include <array>

namespace platform {
class CDC;
}

namespace kinora {

class CDstDoc;

// The display colours of the application (the defaults while no application runs).
std::array<platform::COLORREF, 8> DisplayColors();

// The mean curve of the column in meanPen and, for an averaged section, mean + and - its
// deviation in deviationPen. Nothing while the window holds fewer than two samples.
void DrawColumnCurves(platform::CDC &dc, const CGcdData &section, int column, SampleWindow window,
                      const ValueSpan &span, const CurveFrame &frame, const CurveStyle &style,
                      platform::CPen &meanPen, platform::CPen &deviationPen);

// Five dotted horizontal lines and eleven vertical ones over one plot, inside 0..clientHeight.
void DrawPlotGrid(platform::CDC &dc, int top, int bottom, int left, int right, int clientHeight,
                  platform::CPen &gridPen);

// Printing a section's plots: pages of plots per page (at least one); page p (from 1) holds
// the columns from (p - 1) x perPage on. fromPlotView: the plot view's pens and interpolation.
struct SectionPrintLayout
{
    int perPage = 1;
    int pages = 1;
};
SectionPrintLayout LayoutPrintedSection(const CGcdData &section, int printableHeight,
                                        int pixelsPerInchY);
void PrintSectionPage(platform::CDC &dc, const CDstDoc &doc, int page, const QRect &printable,
                      bool fromPlotView);

// Draws the shown plots (every column, or the chosen one) at the copied picture's fixed layout
// into a picture of the size CopiedPictureSize gives.
void DrawCopiedPlots(platform::CDC &dc, const CDstDoc &doc, int plots);

} // namespace kinora
