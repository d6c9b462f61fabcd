// The arithmetic of the plot view and its panes, kept apart from the painting: zoom steps,
// column choice, the visible window, the vertical and horizontal scales, the pane layout, the
// sample axis, the copied bitmap and the printed pages.
#pragma once

#include "common/DstPlotRules.h"
#include "common/PlotLayout.h"

#include <string>
#include <vector>

namespace stavlo {

// Vertical zoom is kept in tenths (1 .. 100, i.e. 0.1 .. 10) so that repeated steps of 0.1
// land exactly on the bounds: +10 tenths from 1.0 up, else +1, nothing at 10; -10 tenths from
// 2.0 up, else -1, nothing at 0.1.
using common::CanZoomInVert;
using common::CanZoomOutVert;
using common::ZoomInVertTenths;
using common::ZoomOutVertTenths;
using common::ZoomTenths;

// Horizontal zoom in on the window first .. last: a quarter of the span off either end, taken
// only when at least minVisible samples of span remain. False when nothing changed.
inline bool ZoomInHorz(int &first, int &last, int minVisible)
{
    return common::ZoomInHorizontally(first, last, minVisible);
}
// Horizontal zoom out on a section of samples: first halves (to 0 at 1 or below), last moves
// halfway to the end (to the end when within 2 of it). False when nothing changed.
inline bool ZoomOutHorz(int &first, int &last, int samples)
{
    return common::ZoomOutHorizontally(first, last, samples);
}

// The visible window inside a section of samples samples: a first outside the section becomes
// 0, a last below the first or outside becomes the last sample; a window left without width
// becomes the whole section. False when the section has fewer than two samples (no window).
bool ValidateWindow(int &first, int &last, int samples);

// The chosen column (-1 all) kept when it lies inside the section's columns, else -1.
// Next and Previous: all -> 0 -> .. -> last -> all, and back.
using common::NextColumn;
using common::PreviousColumn;
using common::ValidColumn;
// Plots shown: every column, or one when a column is chosen.
int ShownPlots(int column, int columns);
// The column plot k shows.
int PlottedColumn(int plot, int column);

// The values at the top and bottom of a plot.
struct ValueScale
{
    double top = 1.0;
    double bottom = -1.0;
};
// From the column's range, the one-sample rule, the user range (which ignores the zoom) and the
// zoom. A span without height (a flat column, or a user range of one value) is widened by 1
// either side so that the values have somewhere to go.
ValueScale VerticalScale(float min, float max, int samples, bool userRange, float userMin,
                         float userMax, float zoom);
// The y of a value in a plot from top to bottom (pixels), held inside the plot.
int ValueToY(double value, const ValueScale &scale, int top, int bottom);
// The x of sample k of the window first .. last over a plot from left spanning width.
int SampleToX(int sample, int first, int last, int left, int width);
// The sample under x (from the plot's left edge) of a plot spanning width: truncated toward 0.
int SampleAtX(int x, int first, int last, int width);
// Every sample gets a circle when twice the visible samples fit in the width.
bool DrawsCircles(int first, int last, int width);

// The pane's layout of n plots 3 pixels apart.
struct PlotLayout
{
    int plotHeight = 0;
    int neededHeight = 0;
    bool slider = false; // shown when the plots do not fit
    int sliderMax = 0;   // 0 .. sliderMax in pixels
};
constexpr int kPlotGap = 3;
PlotLayout LayoutPlots(int paneHeight, int plots, int logPixelsY, float minPlotInches);
// The top of plot k scrolled by scroll pixels.
int PlotTop(int plot, int plotHeight, int scroll);

// One tick of the sample axis.
struct SampleTick
{
    int x = 0;
    std::string label;
};
// The ticks over a width for the window first .. last of a section of samples samples: on the
// Sample axis numbered from 1, on the % Cycle axis in percent of the cycle.
std::vector<SampleTick> SampleTicks(int first, int last, int samples, bool sampleAxis, int width);
// The left edges of tick labels centred on their ticks, moved inside 0 .. width; -1 for a label
// left out because it would overlap the one drawn before it.
std::vector<int> PlaceSampleLabels(const std::vector<int> &tickX, const std::vector<int> &widths,
                                   int width);
// The title of the sample axis.
const char *SampleAxisTitle(bool sampleAxis);

// The tops of the five value labels of a plot (i = 0 at the bottom .. 4 at the top), each
// textHeight high; -1 for a label left out (overlapping the one below, or outside 0 ..
// paneHeight).
std::vector<int> PlaceValueLabels(int plotTop, int plotHeight, int textHeight, int paneHeight);
// Label i of five between bottom and top, "%.2f".
std::string ValueLabel(const ValueScale &scale, int i);

// The copied bitmap: 510 wide, 205 per plot and 45 more high (the copied plots' layout).
struct BitmapGeometry : common::CopiedPlotsLayout
{
    static int Height(int plots) { return (kPlotHeight + kMargin) * plots + kAxisHeight + kMargin; }
    // Top of plot k.
    static int PlotTop(int plot) { return kMargin + plot * (kPlotHeight + kMargin); }
};

// Printing: whole plots per page (at least one) and pages for columns columns (at least one).
int PlotsPerPage(int vertRes, int logPixelsY);
int PageCount(int columns, int plotsPerPage);
// The plots of one printed page.
struct PageGeometry
{
    int count = 0;
    int plotHeight = 0;
    int plotWidth = 0;
    int left = 0;
    int top = 0;  // of the first plot
    int step = 0; // from one plot's top to the next
};
PageGeometry PageLayout(int horzRes, int vertRes, int logPixelsX, int logPixelsY, int count,
                        int firstColumn, int columns);

} // namespace stavlo
