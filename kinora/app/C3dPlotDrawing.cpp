// Drawing of the C3D plots.
#include "kinora/app/C3dPlotDrawing.h"

#include "kinora/app/C3dPlotLayout.h"
#include "kinora/app/C3dPlotStrokes.h"

#include "kinora/app/CKinoraApp.h"

#include "common/PlotLayout.h"
#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <vector>

namespace kinora {

using namespace platform;
using namespace c3d_strokes;

// Paints the C3D plots onto a device context in three settings: the scrolling on-screen pane with
// its bottom frame axis and left value axis, the fixed-size bitmap of Copy, and the printed pages.
// Each painter first checks PlotState::IsValid, takes each plot's value range from
// PlotState::Range, and hands the samples to DrawPlotData and the events to EventX for vertical
// lines. For the bitmap and the print, ShownOf gathers what is visible into a C3dPlotsShown, and
// the layout functions turn it into rectangles, labels and grid lines; the painters here only
// select pens and fonts and draw what they are given. PlotColors::FromApp takes the running
// application's colours, or fixed defaults when there is none.
PlotColors PlotColors::FromApp()
{
    PlotColors colors;
    if (CKinoraApp *app = KinoraApp()) {
        // The destination arrays are fixed at 8 and 3 entries, so the application's colour lists
        // must not be longer than that.
        std::copy(app->GetColors().begin(), app->GetColors().end(), colors.display.begin());
        std::copy(app->GetEventColors().begin(), app->GetEventColors().end(),
                  colors.events.begin());
        return colors;
    }
    // These defaults follow the same display order that the header's names index, so
    // WAVEFORM_BACKGROUND and the others pick the same roles as with the application's colours.
    colors.display = {RGB(0, 0, 128), RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0),
                      RGB(0, 0, 0),   RGB(212, 208, 200), RGB(212, 208, 200), RGB(0, 0, 0)};
    colors.events = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    return colors;
}

bool PlotState::IsValid() const
{
    // A null file or a negative index is invalid. Otherwise the index must fall inside the analog
    // list for a channel or the 3D point list for a point, so Range and the painters can index
    // without checking again.
    if (!c3d || index < 0)
        return false;
    return channel ? std::size_t(index) < c3d->GetAnalog().size()
                   : std::size_t(index) < c3d->GetPoints3d().size();
}

ValueRange PlotState::Range(int plot, bool useUser) const
{
    if (!IsValid())
        return {};
    // A channel's range depends only on scale and zoom. A point's range also takes the plot number
    // and useUser, which ShownOf sets false to get the points' own ranges.
    if (channel)
        return ChannelRange(c3d->GetAnalog()[std::size_t(index)], scale, zoom);
    return PointRange(*c3d, c3d->GetPoints3d()[std::size_t(index)], plot, scale, zoom, useUser);
}

QStringList PaintPlotPane(CDC &dc, const PlotState &s, int width, int height, int scroll, double h)
{
    QStringList labels;
    const PlotColors &colors = s.colors;
    // The background is filled before the validity check, so an invalid state still clears the
    // pane.
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[WAVEFORM_BACKGROUND]);
    if (!s.IsValid())
        return labels;
    const int plots = s.PlotCount();
    // Grids are drawn for every plot before the empty-range check, so a pane with no visible
    // samples still shows its grid.
    for (int i = 0; i < plots; ++i)
        DrawGrid(dc, PlotTop(i, h, scroll), PlotBottom(i, h, scroll), 0, width, height,
                 colors.display[WAVEFORM_GRID]);
    // With the defaults first 0 and last -1 no sample is visible, and the returned label list is
    // empty.
    if (s.last < s.first)
        return labels;
    const double d = PixelsPerSample(s.first, s.last, width);
    // The sample count is inclusive: first 0 and last 99 give 100.
    const int count = s.last - s.first + 1;
    CPen pen(PS_SOLID, 1, colors.display[WAVEFORM]);
    CPen *old = dc.SelectObject(&pen);
    for (int i = 0; i < plots; ++i) {
        const ValueRange range = s.Range(i);
        // Labels are appended before the off-screen check, so the list always holds two entries
        // per plot, top then bottom, in plot order, whatever the scroll.
        labels << QString::fromStdString(LabelNumber(range.top))
               << QString::fromStdString(LabelNumber(range.bottom));
        const PlotBox box{0, double(width), PlotTop(i, h, scroll), PlotBottom(i, h, scroll),
                          double(height)};
        // A plot whose band lies wholly above or below the pane is skipped.
        if (box.bottom < 0 || box.top > height)
            continue;
        // A channel gets circles when each sample has more than 10 pixels (40 samples need a width
        // above 400); a point uses the pixels-per-sample value d instead. The radius is 2 pixels.
        const CircleRule circles{s.channel ? count * 10.0 < width : d > 10, 2};
        // Smoothing is used only when samples are more than a pixel apart and the switch is on.
        DrawPlotData(dc, s, i, range, box, d > 1 && s.smooth, circles, false);
    }
    dc.SelectObject(old);
    if (s.showEvents) {
        // EventPen chooses among these three pens by the event's label; the third one uses the
        // display's EVENTS colour.
        CPen pens[3] = {CPen(PS_DOT, 1, colors.events[0]), CPen(PS_DOT, 1, colors.events[1]),
                        CPen(PS_DOT, 1, colors.display[EVENTS])};
        old = dc.SelectObject(&pens[2]);
        // For a channel, event lines span only the first plot's band; for a point, they span the
        // whole pane height.
        const int top = s.channel ? PlotTop(0, h, scroll) : 0;
        const int bottom = s.channel ? PlotBottom(0, h, scroll) : height;
        for (const CEvent &event : s.c3d->GetEvents()) {
            if (!event.m_bDisplay)
                continue;
            const auto x = EventX(EventPosition(*s.c3d, event, s.channel), s.first, s.last, d);
            // An event for which EventX gives no position is not drawn.
            if (!x)
                continue;
            dc.SelectObject(&pens[EventPen(event.m_strLabel)]);
            dc.MoveTo(*x, top);
            dc.LineTo(*x, bottom);
        }
        dc.SelectObject(old);
    }
    return labels;
}

void PaintXAxis(CDC &dc, const PlotState &s, int width, int height)
{
    const PlotColors &colors = s.colors;
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[LABEL_BACKGROUND]);
    if (!s.IsValid() || s.last < s.first)
        return;
    double F = 0, L = 0;
    // F and L receive the frames that the visible samples cover, and frame labels are spread
    // between them.
    VisibleFrames(*s.c3d, s.channel, s.first, s.last, F, L);
    const common::AxisDrawing axis(dc, colors.display[LABELS], colors.display[LABEL_BACKGROUND],
                                   colors.display[WAVEFORM]);
    const int cy = dc.GetTextExtent("0").height();
    common::AxisMarks marks;
    // Labels occupy the band from 3 pixels down to 3 plus one text height, just below the 3-pixel
    // ticks.
    for (const PlacedLabel &label : FrameLabels(F, L, s.c3d->GetFirstFrame(), s.c3d->GetLastFrame(),
                                                0, width, 3, 3 + cy, WidthOn(dc))) {
        // A tick is kept for every label, including those FrameLabels marks as not drawn, so
        // crowded axes still show every tick.
        marks.lines.emplace_back(label.x, 0, label.x, 3);
        if (label.drawn)
            marks.texts.push_back(TextOf(label));
    }
    common::PaintAxisLines(dc, marks.lines);
    common::PaintAxisTexts(dc, marks.texts, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    // The "Frame" title sits on the bottom text line of the axis.
    dc.DrawText("Frame", QRect(0, height - cy, width, cy), DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
}

void PaintYAxis(CDC &dc, const PlotState &s, int width, int height, int scroll, double h,
                double paneHeight)
{
    const PlotColors &colors = s.colors;
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[LABEL_BACKGROUND]);
    if (!s.IsValid())
        return;
    CFont caption;
    // The caption font is made before the AxisDrawing, whose font is selected back after each
    // caption.
    CreateCaptionFont(dc, caption);
    common::AxisDrawing axis(dc, colors.display[LABELS], colors.display[LABEL_BACKGROUND],
                             colors.display[TICKS]);
    const int cy = dc.GetTextExtent("0").height();
    for (int i = 0; i < s.PlotCount(); ++i) {
        const int top = PlotTop(i, h, scroll);
        const int bottom = PlotBottom(i, h, scroll);
        // The labels the pane keeps: its range written with six decimals and read back.
        const ValueRange shown = s.Range(i);
        const ValueRange range{platform::atof(LabelNumber(shown.bottom)),
                               platform::atof(LabelNumber(shown.top))};
        common::AxisMarks marks;
        for (const PlacedLabel &label : ValueLabels(range, i, !s.channel, top, bottom, paneHeight,
                                                    cy, WidthOn(dc), width - 4)) {
            if (label.drawn)
                marks.texts.push_back(TextOf(label));
            // Each label gets a 3-pixel tick at the right edge, even when its text is dropped.
            marks.lines.emplace_back(width, Trunc(label.y), width - 3, Trunc(label.y));
        }
        common::PaintAxisTexts(dc, marks.texts, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        common::PaintAxisLines(dc, marks.lines);
        // Only a point's plots have captions.
        if (!s.channel) {
            dc.SelectObject(&caption);
            const QString text = kScreenCaptions[i];
            const int textHeight = dc.GetTextExtent(text).height();
            const int middle = top + (bottom - top) / 2;
            // A caption is drawn only when it fits, with 5 pixels to spare, inside the pane
            // height. Captions of plots scrolled partly out of view are therefore left off.
            if (middle - textHeight / 2 - 5 > 0 && middle + textHeight / 2 + 5 < paneHeight)
                dc.TextOut(0, middle + textHeight / 2, text);
            // This puts the axis font back so that the next plot's labels are measured and drawn
            // with it.
            dc.SelectObject(&axis.Font());
        }
    }
}

QSize CopyBitmapSize(bool channel)
{
    // The size depends only on the number of plots: one for a channel, kPointPlots for a point.
    return common::LayoutCopiedPlots(channel ? 1 : kPointPlots).size;
}

namespace {

// What the state shows, as the layouts take it; useUser false: the points' own ranges.
C3dPlotsShown ShownOf(const PlotState &s, bool useUser)
{
    C3dPlotsShown shown;
    shown.channel = s.channel;
    shown.first = s.first;
    shown.last = s.last;
    VisibleFrames(*s.c3d, s.channel, s.first, s.last, shown.F, shown.L);
    shown.firstFrame = s.c3d->GetFirstFrame();
    shown.lastFrame = s.c3d->GetLastFrame();
    for (int i = 0; i < s.PlotCount(); ++i)
        shown.ranges.push_back(s.Range(i, useUser));
    return shown;
}

// Every header event of the file, whatever its display flag, as a line across the plot.
void DrawAllEvents(CDC &dc, const PlotState &s, const PlotBox &box, double d, CPen &pen)
{
    // Unlike the pane, this ignores each event's display flag and offsets x by box.left.
    CPen *old = dc.SelectObject(&pen);
    for (const CEvent &event : s.c3d->GetEvents()) {
        const auto x =
            EventX(EventPosition(*s.c3d, event, s.channel), s.first, s.last, d, box.left);
        if (!x)
            continue;
        dc.MoveTo(*x, box.top);
        dc.LineTo(*x, box.bottom);
    }
    dc.SelectObject(old);
}

void FillCopiedFrame(CDC &dc, const common::CopiedPlotsLayout &frame, const PlotColors &colors)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The whole area is filled first; the label strip, axis band and margins are then painted over
    // it.
    dc.FillSolidRect(frame.whole, colors.display[WAVEFORM_BACKGROUND]);
    dc.FillSolidRect(frame.labelStrip, colors.display[LABEL_BACKGROUND]);
    dc.FillSolidRect(frame.axisBand, colors.display[LABEL_BACKGROUND]);
    dc.FillSolidRect(frame.topMargin, face);
    dc.FillSolidRect(frame.leftMargin, face);
    dc.FillSolidRect(frame.rightMargin, face);
}

// One plot of the copied bitmap: its gap, grid, data, events, value labels and caption.
void PaintCopiedPlot(CDC &dc, const PlotState &s, int k, const CopiedC3dLayout &layout,
                     const ValueRange &range, CFont &font, CFont &caption)
{
    const PlotColors &colors = s.colors;
    const CopiedC3dPlot &plot = layout.plots[std::size_t(k)];
    dc.FillSolidRect(layout.frame.gaps[std::size_t(k)], GetSysColor(COLOR_BTNFACE));
    CPen grid(PS_DOT, 1, colors.display[WAVEFORM_GRID]);
    CPen *old = dc.SelectObject(&grid);
    common::PaintAxisLines(dc, plot.grid);
    dc.SelectObject(old);
    // Data and events are drawn only when samples are visible, but the grid, value labels and
    // caption are always drawn.
    if (s.last >= s.first) {
        CPen pen(PS_SOLID, 1, colors.display[WAVEFORM]);
        old = dc.SelectObject(&pen);
        DrawPlotData(dc, s, k, range, plot.box, layout.pixelsPerSample > 1 && s.smooth,
                     layout.circles, true);
        dc.SelectObject(old);
        CPen events(PS_DOT, 1, colors.display[EVENTS]);
        DrawAllEvents(dc, s, plot.box, layout.pixelsPerSample, events);
    }
    dc.SelectObject(&font);
    // The labels are drawn opaque, in the label background colour, so that their text stands on a
    // solid fill.
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(colors.display[LABELS]);
    dc.SetBkColor(colors.display[LABEL_BACKGROUND]);
    common::PaintAxisTexts(dc, plot.valueLabels, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (!s.channel) {
        dc.SelectObject(&caption);
        dc.TextOut(plot.caption.x(), plot.caption.y(), kScreenCaptions[k]);
    }
}

} // namespace

void DrawPlotBitmap(CDC &dc, const PlotState &s)
{
    if (!s.IsValid()) {
        // An invalid state still paints the empty frame, so the copied bitmap has its full size
        // and background.
        FillCopiedFrame(dc, common::LayoutCopiedPlots(s.PlotCount()), s.colors);
        return;
    }
    CFont font;
    // CreatePointFont takes tenths of a point, so 80 gives 8-point text.
    font.CreatePointFont(80, "Arial", &dc);
    CFont caption;
    CreateCaptionFont(dc, caption);
    CFont *oldFont = dc.SelectObject(&caption);
    // The caption height is measured with the caption font selected, because the layout centres
    // captions with it.
    const int captionHeight = dc.GetTextExtent(kScreenCaptions[0]).height();
    dc.SelectObject(&font);
    const C3dPlotsShown shown = ShownOf(s, true);
    // ExtentOn measures with the 8-point font that is selected at this point, the same font the
    // labels are drawn in.
    const CopiedC3dLayout layout = LayoutCopiedC3d(shown, common::ExtentOn(dc), captionHeight);
    dc.SelectObject(oldFont);
    FillCopiedFrame(dc, layout.frame, s.colors);
    for (int k = 0; k < s.PlotCount(); ++k)
        PaintCopiedPlot(dc, s, k, layout, shown.ranges[std::size_t(k)], font, caption);
    dc.SelectObject(&font);
    common::PaintAxisTexts(dc, layout.frameLabels, DT_SINGLELINE | DT_CENTER);
    dc.DrawText("Frame", layout.frameTitle, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
}

std::string PrintTitle(const CC3d &c3d, bool channel, int index)
{
    // Labels are read from the "ANALOG" group for a channel and the "Point" group for a point.
    const std::vector<std::string> labels = LabelsOf(c3d, channel ? "ANALOG" : "Point");
    if (index >= 0 && std::size_t(index) < labels.size()) {
        std::string text(platform::trimSpace(labels[std::size_t(index)]));
        // A label that is blank after trimming falls through to the numbered title.
        if (!text.empty())
            return text;
    }
    // The number is 1-based: a channel at index 0 is titled "Chan 1".
    return platform::format(channel ? "Chan %d" : "Marker %d", {index + 1});
}

namespace {

// One printed plot: its frame, data, events, captions, and its labels with the grid lines.
void PaintPrintedPlot(CDC &dc, const PlotState &s, const PrintedC3dPlot &plot,
                      const PrintedC3dPage &page, const ValueRange &range, bool tree)
{
    // Under GDI, a pen width of 0 draws one device pixel wide. Data and grid use fixed colours on
    // paper, and only the events pen follows the display colours.
    CPen data(PS_SOLID, 0, RGB(0, 0, 255));
    CPen grid(PS_DOT, 0, RGB(196, 196, 196));
    CPen events(PS_DOT, 1, s.colors.display[EVENTS]);
    const QRect &f = plot.frame;
    // Rectangle leaves out its right and bottom edges, so one is added back to cover the frame's
    // stored corners.
    dc.Rectangle(f.left(), f.top(), f.right() + 1, f.bottom() + 1);
    const double d = page.pixelsPerSample;
    if (s.last >= s.first) {
        CPen *old = dc.SelectObject(&data);
        // The tree printout never smooths and never shows events.
        DrawPlotData(dc, s, plot.plot, range, plot.box, !tree && d > 1 && s.smooth, page.circles,
                     true);
        dc.SelectObject(old);
        if (!tree)
            DrawAllEvents(dc, s, plot.box, d, events);
    }
    for (std::size_t i = 0; i < plot.captions.size(); ++i)
        common::PaintAxisTexts(dc, {plot.captions[i]}, plot.captionFormats[i]);
    // The grid pen is selected while the labels are drawn, and the lines follow with the same pen.
    CPen *old = dc.SelectObject(&grid);
    common::PaintAxisTexts(dc, plot.frameLabels, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    common::PaintAxisTexts(dc, plot.valueLabels, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOCLIP);
    common::PaintAxisLines(dc, plot.grid);
    dc.SelectObject(old);
}

} // namespace

void PrintPlots(CDC &dc, const PlotState &s, int firstPlot, int count, bool tree)
{
    if (!s.IsValid())
        return;
    C3dPageSetup setup;
    // X and Y are dots per inch and W and V are the page size in pixels. The layout places
    // everything in these units.
    setup.X = dc.GetDeviceCaps(LOGPIXELSX);
    setup.Y = dc.GetDeviceCaps(LOGPIXELSY);
    setup.W = dc.GetDeviceCaps(HORZRES);
    setup.V = dc.GetDeviceCaps(VERTRES);
    // A device without a resolution or a page has nothing to lay plots out on.
    if (setup.X <= 0 || setup.Y <= 0 || setup.W <= 0 || setup.V <= 0)
        return;
    setup.firstPlot = firstPlot;
    setup.count = count;
    setup.tree = tree;
    CFont title;
    // These are a 12-point font for the title and a 10-point font for the labels and captions.
    title.CreatePointFont(120, "Arial", &dc);
    CFont text;
    text.CreatePointFont(100, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&text);
    // The tree printout uses the points' own ranges; the plot view uses the user's ranges.
    const C3dPlotsShown shown = ShownOf(s, !tree);
    // The layout measures text with the 10-point font selected here.
    const PrintedC3dPage page = LayoutPrintedC3d(setup, shown, common::ExtentOn(dc));
    dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(FromWindows1252(PrintTitle(*s.c3d, s.channel, s.index)), page.title,
                DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    for (const PrintedC3dPlot &plot : page.plots) {
        dc.SelectObject(&text);
        // plot.plot is the absolute plot number, not the position on the page, so it indexes
        // shown.ranges directly.
        PaintPrintedPlot(dc, s, plot, page, shown.ranges[std::size_t(plot.plot)], tree);
    }
    dc.SelectObject(oldFont);
}

} // namespace kinora
