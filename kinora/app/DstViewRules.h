// What the DST/GCD and PRM windows show, as plain data and arithmetic: the visible window of
// samples and its zoom, the column stepping, the value ranges and labels of the plots, the
// sizes of a copied picture and of a printout, the tables of the right pane, the PRM tree and
// its property rows, and the plot-size check of the options. The views and pages apply them;
// keeping them here lets them be checked without a window.
#pragma once

#include "kinora/app/PrintRules.h"

#include "common/DstPlotRules.h"
#include "kinora/app/C3dViewRules.h"
#include "kinora/models/CGcd.h"
#include "kinora/models/CParFile.h"

#include <optional>
#include <string>
#include <vector>

namespace kinora {

// The samples first..last (indexes from 0, both included) that the plots show.
using SampleWindow = common::SampleWindow;

// The window kept while a section of the rows is shown as plots: it stays when
// 0 <= first < last <= rows - 1, otherwise it becomes the whole section.
inline SampleWindow ValidatePlotWindow(SampleWindow window, int rows)
{
    return common::ValidateWindow(window, rows, common::WindowRepair::WholeSection);
}
// The window after the tree selected a section of the rows: the previous one carries over only
// when it is valid for the new section and the section shown before (none, or a text section)
// held the same number of rows.
SampleWindow CarryOverWindow(SampleWindow window, int rows, const CGcdData *previous);

// Next and Previous over the chooser: all (-1) -> 0 -> ... -> columns - 1 -> all.
using common::NextColumn;
using common::PreviousColumn;

// Vertical zoom steps (0.1 to 10, float sums) and whether the commands can act.
inline float ZoomInVertically(float zoom)
{
    return common::ZoomInVertically(zoom, common::ZoomSteps::FloatSums);
}
inline float ZoomOutVertically(float zoom)
{
    return common::ZoomOutVertically(zoom, common::ZoomSteps::FloatSums);
}
inline bool CanZoomInVertically(float zoom)
{
    return common::CanZoomInVertically(zoom, common::ZoomSteps::FloatSums);
}
inline bool CanZoomOutVertically(float zoom)
{
    return common::CanZoomOutVertically(zoom, common::ZoomSteps::FloatSums);
}

// Horizontal zoom; none when the command changes nothing.
using common::ZoomInHorizontally;
using common::ZoomOutHorizontally;

// The values at the top and at the bottom of one column's plot: the column's range (0 to the
// value for a single row), narrowed around its middle by the zoom, or the section's own range
// while it is switched on. A flat column (top equal to bottom) is widened around its value, so
// that it draws as a straight line in the middle of its plot.
struct ValueSpan
{
    double top = 0.0;
    double bottom = 0.0;
    bool operator==(const ValueSpan &) const = default;
};
ValueSpan PlotValueSpan(const CGcdData &section, int column, float zoom);
// The same widening for any pair (top above bottom afterwards, both finite).
ValueSpan WidenFlatSpan(ValueSpan span);

// The pixel row of a value inside a plot from top to bottom, clamped to the plot.
int ValueToY(double value, const ValueSpan &span, double top, double bottom);

// A value-axis label: real data "%.2g" beyond 1000 or below 0.0001 in magnitude, else "%.3f";
// whole-number data "%.2g" beyond 1000, else "%.0f".
std::string ValueAxisText(double value, bool real);

// The sample labels under the plots: min(11, samples) of them spread over the width, each the
// sample number (counted from base: 1 on screen, 0 on paper).
struct SampleLabel
{
    double x = 0.0;
    std::string text;
};
std::vector<SampleLabel> SampleLabels(SampleWindow window, double left, double width, int base);

// Stacking the plots in the pane: each plot's height (at least the minimum size), the height all
// need with their 3-pixel gaps, and the slider's range (0 when they fit).
struct PlotStack
{
    int plots = 0;
    float plotHeight = 0.0f;
    float neededHeight = 0.0f;
    int scrollRange = 0;
};
PlotStack StackPlots(float paneHeight, int plots, float minPlotSizeInches, int pixelsPerInch);
// How many plots the pane shows: every column, or one with a column chosen.
int ShownPlotCount(const CGcdData &section, int column);

// The copied picture: 510 pixels wide and 205 x plots + 45 high, for any number of plots; none
// for no plots or a height past what a number of pixels holds. Whether a picture of that size
// can be made is the memory's to say.
struct PictureSize
{
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize &) const = default;
};
std::optional<PictureSize> CopiedPictureSize(int plots);

// Printing: the pages that a section of the columns needs at PlotsPerPage (PrintRules.h) plots
// a page.
int PrintedPageCount(int columns, int plotsPerPage);

// The right pane's tables. The numeric table is refused when it would need more than
// kMaxTableColumns columns.
constexpr int kMaxTableColumns = 4096;
ListTable SectionListTable(const CGcd &gcd);
ListTable TextSectionTable(const CGcdData &section);
std::vector<std::string> NumericHeadings(const CGcdData &section);
std::vector<std::string> NumericRow(const CGcdData &section, int row);
// Cells per row copied from the table of the section (none: the section list).
int CopiedCellCount(const CGcdData *section);

// The PRM tree: every group with the parameters of its number under it. The item data keep the
// kind (group or parameter) and the index apart.
std::vector<C3dTreeItem> BuildPrmTree(const CParFile &file);
// The property table of a group or a parameter.
std::vector<std::vector<std::string>> GroupPropertyRows(const CGroup &group);
std::vector<std::vector<std::string>> ParamPropertyRows(const CParam &param);

// A plot size the options pages accept: a number from 0.25 to 5.0 inches.
bool IsPlotSizeAccepted(float inches);
// "The plot size has to be between 0.25 and 5.00 inches".
std::string PlotSizeMessage();

} // namespace kinora
