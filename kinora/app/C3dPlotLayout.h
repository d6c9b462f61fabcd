// Where the C3D plots' parts go on the copied bitmap and on a printed page, as plain data: each
// plot's band and data box, its grid, its value and frame labels and its captions. The drawing
// (C3dPlotDrawing.h) paints what these give, so that the rectangles and labels can be checked
// without a device.
#pragma once

#include "kinora/app/C3dPlotRules.h"

#include "common/AxisPainter.h"
#include "common/PlotLayout.h"

#include <QLine>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

namespace kinora {

// Where a plot's data are drawn: its band top..bottom, its x from left over width pixels, and
// the device's height that limits the lines.
struct PlotBox
{
    double left = 0;
    double width = 0;
    int top = 0;
    int bottom = 0;
    double clipHeight = 0;
    bool operator==(const PlotBox &) const = default;
};

// How the samples are marked: circles of the radius when on.
struct CircleRule
{
    bool on = false;
    double radius = 2;
    bool operator==(const CircleRule &) const = default;
};

// A placed label as a text in the rectangle from its left-top to its right-bottom corner.
common::AxisText TextOf(const PlacedLabel &label);

// What the plots of one picture or page show: plot plots of a channel (1) or a point (5), the
// visible first..last, the frames F..L they cover and the file's frame range, and each plot's
// value range in plot order.
struct C3dPlotsShown
{
    bool channel = true;
    int first = 0;
    int last = -1;
    double F = 0;
    double L = 0;
    int firstFrame = 1;
    int lastFrame = 1;
    std::vector<ValueRange> ranges;
};

// The copied bitmap: the frame of common::LayoutCopiedPlots, each plot's data box, dotted grid
// and value labels from the bottom up (a point's caption at its rotated text's origin), and the
// frame labels across the axis band. cy: the labels' text height; captionHeight: the captions'.
struct CopiedC3dPlot
{
    PlotBox box;
    std::vector<QLine> grid;
    std::vector<common::AxisText> valueLabels; // DT_SINGLELINE | DT_VCENTER | DT_RIGHT
    QPoint caption;                            // a point only
};
struct CopiedC3dLayout
{
    common::CopiedPlotsLayout frame;
    double pixelsPerSample = 0;
    CircleRule circles;
    std::vector<CopiedC3dPlot> plots;
    std::vector<common::AxisText> frameLabels; // DT_SINGLELINE | DT_CENTER
    QRect frameTitle;                          // "Frame": DT_SINGLELINE | DT_CENTER | DT_BOTTOM
};
CopiedC3dLayout LayoutCopiedC3d(const C3dPlotsShown &shown, const common::TextExtent &extent,
                                int captionHeight);

// A printed page of count plots from firstPlot on a page of W x V pixels at X, Y dots per inch.
// With tree set, the tree pane's printout: 1-based frame indexes below the plots.
struct PrintedC3dPlot
{
    int plot = 0;
    PlotBox box;
    QRect frame;                               // Rectangle's corners, right and bottom excluded
    std::vector<common::AxisText> captions;    // "Frame", or the caption and "Sample"
    std::vector<unsigned> captionFormats;      // their DrawText formats
    std::vector<common::AxisText> frameLabels; // DT_SINGLELINE | DT_CENTER | DT_NOCLIP
    std::vector<common::AxisText> valueLabels; // DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOCLIP
    std::vector<QLine> grid;
};
struct PrintedC3dPage
{
    QRect title;
    double pixelsPerSample = 1;
    CircleRule circles;
    std::vector<PrintedC3dPlot> plots; // none for a page past the plots
};
struct C3dPageSetup
{
    int X = 0, Y = 0, W = 0, V = 0;
    int firstPlot = 0;
    int count = 0;
    bool tree = false;
};
PrintedC3dPage LayoutPrintedC3d(const C3dPageSetup &setup, const C3dPlotsShown &shown,
                                const common::TextExtent &extent);

} // namespace kinora
