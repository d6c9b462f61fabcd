// The rules of the C3D plots as plain functions: value ranges and the value-to-pixel mapping,
// the zoom steps, the plots' layout, the labels of both axes, the event marks, the camera-mask
// rows and the printed pages. The screen, the copied bitmap and the printout all draw with them.
#pragma once

#include "kinora/app/PrintRules.h"

#include "kinora/models/CC3d.h"

#include "common/DstPlotRules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kinora {

// The plots of a point, in their order on the pane.
enum PointPlot : int { PLOT_X = 0, PLOT_Y = 1, PLOT_Z = 2, PLOT_RESIDUAL = 3, PLOT_MASK = 4 };
constexpr int kPointPlots = 5;
// Pixels between two plots on the pane.
constexpr int kPlotGap = 3;

// The values at the bottom and the top of a plot.
struct ValueRange
{
    double bottom = 0;
    double top = 0;
};

// Truncation toward zero of a pixel position, saturated at a billion either way; 0 for a value
// that is not finite.
int Trunc(double v);

// Minimum and maximum of a plot with the vertical zoom applied (zoomed false: as they are):
// the range keeps its middle and shrinks by the zoom; a minimum above the maximum is swapped.
ValueRange ZoomedRange(double minimum, double maximum, double zoom, bool zoomed);

// A channel's vertical range in its two units: the channel keeps it raw, the user enters and
// sees it in the units the plot shows, (raw - offset) x scale while Scale Data is on and raw
// while it is off. A scale of 0 counts as 1 both ways, so that a range entered over such a
// channel converts back. Both give the smaller end as the minimum.
struct UnitRange
{
    double minimum = 0;
    double maximum = 0;
};
UnitRange ChannelRangeToShown(const CAnalog &channel, bool scale, double rawMin, double rawMax);
// None when an end is no number or its raw value does not fit the channel's float fields.
std::optional<UnitRange> ChannelRangeToRaw(const CAnalog &channel, bool scale, double shownMin,
                                           double shownMax);

// An analog channel's range: its own (scaled or raw) or the user's, shown in scaled units when
// scale is set; the zoom applies without a user range.
ValueRange ChannelRange(const CAnalog &channel, bool scale, float zoom);
// A point's range of plot X, Y, Z, residual or mask. With useUser false the point's own
// minimum and maximum serve even when it has a user range (the tree's printout).
ValueRange PointRange(const CC3d &c3d, const CVideo &point, int plot, bool scale, float zoom,
                      bool useUser = true);
// The factor a point's coordinates are shown with: the file's scale when Scale Data is on and
// the file holds integers, else 1.
float PointFactor(const CC3d &c3d, bool scale);
// A point's vertical range in its two units: the point keeps it in real units, the user enters
// and sees it in the units the plots show, the stored coordinates (real / the file's scale) while
// Scale Data is off on an integer file and real units otherwise. A scale of 0 counts as 1 both
// ways, as for a channel. The file's scale is never negative in an integer file, so the ends
// keep their order.
UnitRange PointRangeToShown(const CC3d &c3d, bool scale, double realMin, double realMax);
// None when an end is no number or its real value does not fit the point's float fields.
std::optional<UnitRange> PointRangeToRaw(const CC3d &c3d, bool scale, double shownMin,
                                         double shownMax);

// The y of a value in a plot from top to bottom. A flat range (top value = bottom value) puts
// the value and anything larger on the top edge and anything smaller on the bottom edge; a
// value that is no number, or a range that gives none, goes to the bottom edge. Never outside
// top..bottom.
double MapY(double v, const ValueRange &range, double top, double bottom);
// The first point of a line is limited to the pane, then to its plot; every further point to
// its plot, then to the pane.
double LimitY(double y, double top, double bottom, double paneHeight, bool firstPoint);

// Vertical zoom steps: in adds 1 from 1 up (0.1 below 1) until 10; out takes 1 from 2 up (0.1
// below 2) while the zoom is above 0.1.
bool CanZoomIn(float zoom);
bool CanZoomOut(float zoom);
float ZoomInStep(float zoom);
float ZoomOutStep(float zoom);

// Horizontal zoom of the visible first..last; true when they changed. In keeps the middle half
// (not below minSpan samples); out doubles toward both ends of a record of length samples.
using common::ZoomInHorizontally;
using common::ZoomOutHorizontally;

// Pixels per sample for visible first..last on width pixels; 0 when a single sample shows.
double PixelsPerSample(int first, int last, double width);

// The plots' layout on a pane: plot height, total height, and the trackbar's range when the
// plots do not fit (scrollMax 0 and hidden otherwise).
struct PlotLayout
{
    double paneHeight = 0;
    double plotHeight = 0;
    double totalHeight = 0;
    bool showScroll = false;
    int scrollMax = 0;
};
PlotLayout LayoutPlots(double paneHeight, int plots, float plotSize, int dpiY);
// The trackbar's position after a layout: kept when it is within the new range, else 0.
int ScrollPosAfterLayout(const PlotLayout &layout, int pos);
int PlotTop(int plot, double plotHeight, int scroll);
int PlotBottom(int plot, double plotHeight, int scroll);

// A text placed in a rectangle (right and bottom exclusive).
struct PlacedLabel
{
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    int x = 0;          // the label's position along the axis (x of a frame label)
    double y = 0;       // the value label's position (y of its tick)
    bool drawn = false; // passes the overlap rule (and, for values, lies inside the pane)
};
// The width of a text in pixels.
using TextWidth = std::function<int(const std::string &)>;

// The frames a plot's bottom axis names while frames F..L (fractional for a channel) are drawn
// from left over width pixels: of the whole frames in F..L, the first, the last and at most nine
// spread evenly between them, each at the x where the plot draws its first sample, F at left and
// L at left + width (the samples' own rule). With no whole frame in F..L, the frame of the first
// sample, at the left.
struct FrameTick
{
    double x = 0;
    int frame = 0;
    bool operator==(const FrameTick &) const = default;
};
std::vector<FrameTick> FrameTicks(double F, double L, double left, double width);

// The frame numbers of the bottom axis (FrameTicks) as labels: values limited to the file's
// frame range; cy the text height, top the rectangles' top.
std::vector<PlacedLabel> FrameLabels(double F, double L, int firstFrame, int lastFrame, int left,
                                     int width, int top, int cy, const TextWidth &cx);
// F and L of the visible first..last: sample indexes of a channel become frames through the
// analog ratio; point frames are offset by the first frame.
void VisibleFrames(const CC3d &c3d, bool channel, int first, int last, double &F, double &L);

// The value labels of one plot from top to bottom: the five quarters ("%.2f"; the residual's
// bottom label -1) or the mask's seven rows; only those ending above the last considered one
// are considered, and of those only the ones inside 0..paneHeight are drawn.
std::vector<PlacedLabel> ValueLabels(const ValueRange &range, int plot, bool point, int top,
                                     int bottom, double paneHeight, int cy, const TextWidth &cx,
                                     int width);

// The pen of a header event: 0 for a label beginning with L or l, 1 for R or r, 2 otherwise.
int EventPen(const std::string &label);
// An event's position: an analog sample index for a channel, a frame index for a point (time x
// rate as common::c3dTimeTimesRate reads it, so the line of an event written for a frame is drawn
// at that frame, the frame the sample tables list it at).
double EventPosition(const CC3d &c3d, const CEvent &event, bool channel);
// The x of an event at position u when first <= u <= last (none otherwise, NaN included).
std::optional<int> EventX(double u, int first, int last, double d, double left = 0);

// One horizontal line of a camera row: from the first to the last frame the camera sees.
struct MaskRow
{
    int camera = 0;
    double fromX = 0;
    double toX = 0;
};
// The rows of the mask texts of frames first.. (x = left + k x d for the k-th frame).
std::vector<MaskRow> MaskRows(const std::vector<std::string> &masks, double d, double left);
// The value a residual bar is drawn to: -0.5 for an invalid frame (negative residual).
double ResidualBarValue(float residual);

// Printing: pages of a point at PlotsPerPage (PrintRules.h) plots a page (a channel: 1).
int PrintPageCount(bool channel, int vertRes, int dpiY);
struct PrintLayout
{
    double left = 0;
    double width = 0;
    double height = 0;
    std::vector<double> tops;
};
// The geometry of g plots on a page of W x V pixels at X, Y dots per inch.
PrintLayout LayoutPrintedPlots(int W, int V, int X, int Y, int g);
// Printed plots, from the plot view and from the tree alike, mark every sample with a circle
// when the samples lie more than a tenth of an inch apart (d pixels per sample, X dots per inch
// across).
bool PrintedSampleCircles(double d, int X);

// "%.6f" of a value and its reading back, as the axis labels keep them.
std::string LabelNumber(double v);

} // namespace kinora
