// Drawing of the C3D plots on any device context: the plot pane and its two axes on screen,
// the bitmaps Copy puts on the clipboard, and the printed pages. What is drawn comes from the
// rules of C3dPlotRules.h and where it goes from the layouts of C3dPlotLayout.h; this only turns
// them into lines and texts.
#pragma once

#include "kinora/app/C3dPlotRules.h"

#include "platform/ui/Gdi.h"

#include <QStringList>

#include <array>

namespace platform {
class CDC;
}

namespace kinora {

// The display colours (display 0 "Waveform" .. 7 "Events") and the event colours (Left, Right).
struct PlotColors
{
    std::array<platform::COLORREF, 8> display{};
    std::array<platform::COLORREF, 3> events{};
    // The application's colours, or the defaults when no application runs.
    static PlotColors FromApp();
};

// What a plot shows: the file, the channel or point, the visible samples and the switches.
struct PlotState
{
    const CC3d *c3d = nullptr;
    bool channel = true;
    int index = 0;
    int first = 0;
    int last = -1;
    float zoom = 1.0f;
    bool scale = true;
    bool smooth = true;
    bool showEvents = true;
    PlotColors colors;
    // The range of plot i (0 for a channel; X, Y, Z, residual, mask for a point).
    ValueRange Range(int plot, bool useUser = true) const;
    int PlotCount() const { return channel ? 1 : kPointPlots; }
    bool IsValid() const;
};

// The plot pane of width x height pixels scrolled by scroll, with plots plotHeight high. Returns
// the labels of every plot's range ("%.6f" of top then bottom), as the left axis reads them.
QStringList PaintPlotPane(platform::CDC &dc, const PlotState &state, int width, int height,
                          int scroll, double plotHeight);
// The bottom axis with the frame numbers.
void PaintXAxis(platform::CDC &dc, const PlotState &state, int width, int height);
// The left axis with each plot's value labels and a point's captions.
void PaintYAxis(platform::CDC &dc, const PlotState &state, int width, int height, int scroll,
                double plotHeight, double paneHeight);

// The bitmap of Copy: 510 x 250 for a channel, 510 x 1070 for a point.
QSize CopyBitmapSize(bool channel);
void DrawPlotBitmap(platform::CDC &dc, const PlotState &state);

// A printed page: count plots from plot firstPlot (a channel: 0, 1). With tree set, the tree
// pane's printout: the point's own ranges, straight lines, circles by the tenth of an inch,
// no events, and 1-based frame indexes below.
void PrintPlots(platform::CDC &dc, const PlotState &state, int firstPlot, int count,
                bool tree = false);
// The title of a printout: the LABELS text of the channel or point, or "Chan %d"/"Marker %d".
std::string PrintTitle(const CC3d &c3d, bool channel, int index);

} // namespace kinora
