// The plot panes and the drawing shared by screen, clipboard bitmap and printer.
#include "stavlo/app/PlotPanes.h"

#include "stavlo/CGcdData.h"
#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/CStavloApp.h"

#include "common/PlotLayout.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CView.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

#include <QPolygon>

#include <algorithm>

namespace stavlo {

using namespace platform;

namespace {

// Null unless the selected section is numeric with at least two rows and the window satisfies 0 <=
// first < last < rows; with 100 rows, first 0 and last 99 pass while last 100 fails.
const CGcdData *PlottedSection(const CDstDoc *doc)
{
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section || section->IsText() || section->GetRows() < 2 ||
        doc->GetLastSample() <= doc->GetFirstSample() ||
        doc->GetLastSample() >= section->GetRows() || doc->GetFirstSample() < 0)
        return nullptr;
    return section;
}

int ChosenColumn(const CDstDoc *doc, const CGcdData &section)
{
    // The document's chosen column passed through ValidColumn with the section's column count.
    return ValidColumn(doc->GetColumn(), section.GetColumnCount());
}

} // namespace

PlotColors CurrentPlotColors()
{
    PlotColors colors;
    // Without a Stavlo application the PlotColors defaults stand.
    if (const CStavloApp *app = StavloApp()) {
        colors.waveform = app->GetColors()[0];
        colors.background = app->GetColors()[1];
        colors.grid = app->GetColors()[2];
        colors.ticks = app->GetColors()[3];
        colors.labels = app->GetColors()[4];
        colors.labelBackground = app->GetColors()[5];
    }
    return colors;
}

bool SampleAxisChosen()
{
    const CStavloApp *app = StavloApp();
    // Only an explicit 0 (% Cycle) turns off the sample axis; with no application the sample axis
    // is used.
    return !app || app->GetXAxis() != 0;
}

ValueScale ColumnScale(const CGcdData &section, int column, float zoom)
{
    GcdColumnRange range;
    // A column with no stored range gets a default GcdColumnRange; the user range and zoom are
    // passed on to VerticalScale.
    if (column >= 0 && static_cast<std::size_t>(column) < section.GetRanges().size())
        range = section.GetRanges()[static_cast<std::size_t>(column)];
    return VerticalScale(range.fMin, range.fMax, section.GetRows(), section.IsUserRange(),
                         section.GetUserMin(), section.GetUserMax(), zoom);
}

void DrawPlotGrid(CDC &dc, int top, int bottom, int left, int right, COLORREF color, int clipTop,
                  int clipBottom)
{
    CPen pen(PS_DOT, 1, color);
    CPen *old = dc.SelectObject(&pen);
    // Five horizontal lines at quarters from the bottom: top 0 and bottom 100 give y = 100, 75,
    // 50, 25, 0; lines outside the clip band are skipped.
    for (int i = 0; i <= 4; ++i) {
        const int y = bottom - i * (bottom - top) / 4;
        if (y < clipTop || y > clipBottom)
            continue;
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    }
    // The eleven vertical lines run only over the overlap of plot and clip band, and none are
    // drawn when that overlap is empty.
    const int y0 = std::max(top, clipTop);
    const int y1 = std::min(bottom, clipBottom);
    if (y0 < y1) {
        for (int i = 0; i <= 10; ++i) {
            const int x = left + i * (right - left) / 10;
            dc.MoveTo(x, y0);
            dc.LineTo(x, y1);
        }
    }
    dc.SelectObject(old);
}

void DrawPlotCurves(CDC &dc, const CGcdData &section, int column, int first, int last,
                    const QRect &plot, const ValueScale &scale, const CurveStyle &style)
{
    // An invalid sample window draws nothing, as does a plot wholly outside the clip band.
    if (last <= first || first < 0 || last >= section.GetRows())
        return;
    const int top = std::max(plot.top(), style.clipTop);
    const int bottom = std::min(plot.top() + plot.height(), style.clipBottom);
    if (top > bottom)
        return;
    const int width = plot.width();
    auto pointOf = [&](int k, double value) {
        const int y = ValueToY(value, scale, plot.top(), plot.top() + plot.height());
        // Values beyond the clip band are drawn at its edge instead of leaving the pane.
        return QPoint(SampleToX(k, first, last, plot.left(), width), std::clamp(y, top, bottom));
    };
    const int columns = section.GetColumnCount();
    QPolygon curve;
    for (int k = first; k <= last; ++k)
        curve << pointOf(k, section.GetValue(k, column));
    CPen solid(PS_SOLID, 1, style.solid);
    CPen *old = dc.SelectObject(&solid);
    // Circles first, so that the line runs through them unbroken.
    if (style.circleDiameter > 0 && DrawsCircles(first, last, width)) {
        CBrush fill(style.circleFill);
        CBrush *oldBrush = dc.SelectObject(&fill);
        const int r = style.circleDiameter / 2;
        for (const QPoint &p : curve)
            dc.Ellipse(p.x() - r, p.y() - r, p.x() + r, p.y() + r);
        dc.SelectObject(oldBrush);
    }
    dc.Polyline(curve);
    // For averaged sections the spread sits at column columns + column; two dotted curves at value
    // plus and minus that spread are drawn.
    if (section.IsAverage()) {
        CPen dotted(PS_DOT, 1, style.dotted);
        dc.SelectObject(&dotted);
        for (int sign : {1, -1}) {
            QPolygon band;
            for (int k = first; k <= last; ++k)
                band << pointOf(
                    k, static_cast<double>(section.GetValue(k, column)) +
                           sign * static_cast<double>(section.GetValue(k, columns + column)));
            dc.Polyline(band);
        }
    }
    dc.SelectObject(old);
}

common::AxisMarks SampleAxisMarks(const QRect &area, int first, int last, int samples,
                                  bool sampleAxis, const common::TextExtent &extent)
{
    common::AxisMarks marks;
    // Tick positions are relative to the area; each tick gets a 3-pixel mark down from the area's
    // top.
    const std::vector<SampleTick> ticks =
        SampleTicks(first, last, samples, sampleAxis, area.width() - 1);
    std::vector<int> xs;
    std::vector<int> widths;
    for (const SampleTick &tick : ticks) {
        marks.lines.emplace_back(area.left() + tick.x, area.top(), area.left() + tick.x,
                                 area.top() + 3);
        xs.push_back(tick.x);
        widths.push_back(extent(tick.label).width());
    }
    // A label whose placed left is negative is left out; kept labels sit 4 pixels below the area's
    // top.
    const std::vector<int> lefts = PlaceSampleLabels(xs, widths, area.width());
    for (std::size_t j = 0; j < ticks.size(); ++j)
        if (lefts[j] >= 0)
            marks.texts.push_back({QRect(area.left() + lefts[j], area.top() + 4, widths[j],
                                         extent(ticks[j].label).height()),
                                   ticks[j].label});
    return marks;
}

common::AxisMarks ValueLabelMarks(const ValueScale &scale, int plotTop, int plotHeight,
                                  int rightEdge, int paneHeight, bool ticks,
                                  const common::TextExtent &extent)
{
    common::AxisMarks marks;
    const int textHeight = extent("0").height();
    // Five labels right-aligned at rightEdge, their tops from PlaceValueLabels; a negative top
    // skips that label.
    const std::vector<int> tops = PlaceValueLabels(plotTop, plotHeight, textHeight, paneHeight);
    for (int i = 0; i < 5; ++i) {
        const int top = tops[static_cast<std::size_t>(i)];
        if (top < 0)
            continue;
        const std::string text = ValueLabel(scale, i);
        const int width = extent(text).width();
        marks.texts.push_back({QRect(rightEdge - width, top, width, textHeight), text});
    }
    // Ticks sit at the grid's quarter heights and run 3 pixels right of rightEdge, only where they
    // fall inside the pane.
    for (int i = 0; ticks && i < 5; ++i) {
        const int y = plotTop + plotHeight - i * plotHeight / 4;
        if (y >= 0 && y <= paneHeight)
            marks.lines.emplace_back(rightEdge + 3, y, rightEdge, y);
    }
    return marks;
}

void DrawSampleAxis(CDC &dc, const QRect &area, int first, int last, int samples, bool sampleAxis,
                    const PlotColors &colors)
{
    const common::AxisMarks marks =
        SampleAxisMarks(area, first, last, samples, sampleAxis, common::ExtentOn(dc));
    CPen pen(PS_SOLID, 1, colors.ticks);
    CPen *old = dc.SelectObject(&pen);
    common::PaintAxisLines(dc, marks.lines);
    dc.SelectObject(old);
    dc.SetTextColor(colors.labels);
    dc.SetBkColor(colors.labelBackground);
    dc.SetBkMode(OPAQUE);
    common::PaintAxisTextsAt(dc, marks.texts);
    // The axis title is centred along the bottom of the same area as the ticks and labels.
    dc.DrawText(SampleAxisTitle(sampleAxis), area, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}

void DrawValueLabels(CDC &dc, const ValueScale &scale, int plotTop, int plotHeight, int rightEdge,
                     int paneHeight, const PlotColors &colors, bool ticks)
{
    const common::AxisMarks marks = ValueLabelMarks(scale, plotTop, plotHeight, rightEdge,
                                                    paneHeight, ticks, common::ExtentOn(dc));
    dc.SetTextColor(colors.labels);
    dc.SetBkColor(colors.labelBackground);
    dc.SetBkMode(OPAQUE);
    common::PaintAxisTextsAt(dc, marks.texts);
    // Without ticks no pen is selected at all.
    if (marks.lines.empty())
        return;
    CPen pen(PS_SOLID, 1, colors.ticks);
    CPen *old = dc.SelectObject(&pen);
    common::PaintAxisLines(dc, marks.lines);
    dc.SelectObject(old);
}

void RenderPlotBitmap(CDC &dc, const CGcdData &section, int column, int first, int last, float zoom,
                      bool sampleAxis, const PlotColors &colors)
{
    using G = BitmapGeometry;
    const int columns = section.GetColumnCount();
    column = ValidColumn(column, columns);
    const int plots = ShownPlots(column, columns);
    // The bands below the plots leave the label strip as it is.
    const common::CopiedPlotsLayout layout = common::LayoutCopiedPlots(plots, G::kLabelWidth);
    const int height = layout.size.height();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(layout.whole, colors.background);
    for (const QRect &plot : layout.plots)
        DrawPlotGrid(dc, plot.top(), plot.top() + plot.height(), plot.left(),
                     plot.left() + plot.width() - G::kMargin, colors.grid, 0, height);
    dc.FillSolidRect(layout.labelStrip, colors.labelBackground);
    dc.FillSolidRect(layout.axisBand, colors.labelBackground);
    dc.FillSolidRect(layout.topMargin, face);
    dc.FillSolidRect(layout.leftMargin, face);
    dc.FillSolidRect(layout.rightMargin, face);
    CFont font;
    // An 8-point font (80 tenths) for the bitmap's labels.
    font.CreatePointFont(80, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&font);
    CurveStyle style;
    style.solid = style.dotted = colors.waveform;
    style.circleFill = colors.background;
    for (int k = 0; k < plots; ++k) {
        const int c = PlottedColumn(k, column);
        const QRect &plot = layout.plots[static_cast<std::size_t>(k)];
        const ValueScale scale = ColumnScale(section, c, zoom);
        DrawPlotCurves(dc, section, c, first, last, plot, scale, style);
        // The bitmap's value labels carry no ticks and end 10 pixels left of the plot area.
        DrawValueLabels(dc, scale, plot.top(), plot.height(), G::kLabelWidth - 10, height, colors,
                        false);
        dc.FillSolidRect(layout.gaps[static_cast<std::size_t>(k)], face);
    }
    DrawSampleAxis(
        dc, QRect(G::kLabelWidth + G::kMargin, layout.axisTop, G::kPlotWidth, G::kAxisHeight),
        first, last, section.GetRows(), sampleAxis, colors);
    dc.SelectObject(oldFont);
}

PrintedPage LayoutPrintedPage(int horzRes, int vertRes, int logPixelsX, int logPixelsY,
                              int firstColumn, int count, int columns, int first, int last,
                              int nameHeight)
{
    const int px = logPixelsX, py = logPixelsY;
    const PageGeometry page = PageLayout(horzRes, vertRes, px, py, count, firstColumn, columns);
    PrintedPage printed;
    // The title band starts half an inch down, inset an inch each side: at 600 dpi it spans x 600
    // to horzRes-600, y 300 to 600.
    printed.title = QRect(px, py / 2, horzRes - 2 * px, py / 2);
    // Circles only when the step between samples is wide enough.
    if (last > first && page.plotWidth / (last - first) > 2 &&
        DrawsCircles(first, last, page.plotWidth))
        printed.circleDiameter = std::max(2, static_cast<int>(0.06 * px));
    // Value labels end a tenth of an inch left of the plots.
    printed.valueRight = page.left - py / 10;
    printed.labelLimit = vertRes;
    for (int k = 0; k < page.count; ++k) {
        PrintedPlot plot;
        plot.column = firstColumn + k;
        const int top = page.top + k * page.step;
        plot.plot = QRect(page.left, top, page.plotWidth, page.plotHeight);
        plot.sampleAxis = QRect(page.left, top + page.plotHeight, page.plotWidth, py / 2);
        // The plot name sits just above the plot and numbers columns from 1, so column 0 reads
        // "Col 1".
        plot.name = {QRect(page.left, top - nameHeight - 2, 0, nameHeight),
                     "Col " + std::to_string(plot.column + 1)};
        printed.plots.push_back(plot);
    }
    return printed;
}

namespace {

void PaintPrintedPlot(CDC &dc, const CGcdData &section, const PrintedPlot &printed,
                      const PrintedPage &page, const CurveStyle &style, int first, int last,
                      float zoom, bool sampleAxis)
{
    const QRect &plot = printed.plot;
    const int top = plot.top();
    const int bottom = plot.top() + plot.height();
    // Each printed plot gets a white box with a black frame under a light grey grid, whatever the
    // screen colours are.
    CPen frame(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CPen *oldPen = dc.SelectObject(&frame);
    CBrush *oldBrush = dc.SelectObject(&white);
    dc.Rectangle(plot.left(), top, plot.left() + plot.width(), bottom);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    DrawPlotGrid(dc, top, bottom, plot.left(), plot.left() + plot.width(), RGB(196, 196, 196), top,
                 bottom);
    const ValueScale scale = ColumnScale(section, printed.column, zoom);
    DrawPlotCurves(dc, section, printed.column, first, last, plot, scale, style);
    // Only the label background is set; the other colours keep their PlotColors defaults.
    PlotColors colors;
    colors.labelBackground = RGB(255, 255, 255);
    DrawValueLabels(dc, scale, top, plot.height(), page.valueRight, page.labelLimit, colors, false);
    DrawSampleAxis(dc, printed.sampleAxis, first, last, section.GetRows(), sampleAxis, colors);
    dc.SetBkMode(TRANSPARENT);
    common::PaintAxisTextsAt(dc, {printed.name});
}

} // namespace

void PrintSection(CDC &dc, const CGcdData &section, int firstColumn, int count, int first, int last,
                  float zoom, bool sampleAxis)
{
    CFont title;
    // A 12-point title font and a 10-point label font; the name height passed to the layout is
    // measured with the label font.
    title.CreatePointFont(120, "Arial", &dc);
    CFont labels;
    labels.CreatePointFont(100, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&labels);
    const PrintedPage page = LayoutPrintedPage(
        dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(LOGPIXELSX),
        dc.GetDeviceCaps(LOGPIXELSY), firstColumn, count, section.GetColumnCount(), first, last,
        dc.GetTextExtent("C").height());
    dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // The section's name is the title, or its header when the name is empty.
    dc.DrawText(
        FromWindows1252(section.GetName().empty() ? section.GetHeader() : section.GetName()),
        page.title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(&labels);
    CurveStyle style;
    style.solid = RGB(0, 0, 255);
    style.dotted = RGB(0, 0, 196);
    style.circleDiameter = page.circleDiameter;
    for (const PrintedPlot &plot : page.plots)
        PaintPrintedPlot(dc, section, plot, page, style, first, last, zoom, sampleAxis);
    dc.SelectObject(oldFont);
}

int BeginSectionPrinting(CDC &dc, CPrintInfo &info, const CGcdData *section)
{
    // Without a section the page count is worked out for a single column.
    const int columns = section ? section->GetColumnCount() : 1;
    const int plotsPerPage = PlotsPerPage(dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(LOGPIXELSY));
    const int pages = PageCount(columns, plotsPerPage);
    info.SetMinPage(1);
    info.SetMaxPage(pages);
    info.m_nToPage = pages;
    // The caller keeps this count to map pages to columns in PrintSectionPage.
    return plotsPerPage;
}

const CGcdData *PrintableSection(const CDocument *doc)
{
    const auto *dst = dynamic_cast<const CDstDoc *>(doc);
    const CGcdData *section = dst ? dst->GetSelectedSection() : nullptr;
    // Unlike PlottedSection, the sample window is not checked here.
    return section && !section->IsText() && section->GetRows() >= 2 ? section : nullptr;
}

void PrintSectionPage(CDC &dc, const CPrintInfo &info, const CDocument *doc, int plotsPerPage)
{
    const auto *dst = dynamic_cast<const CDstDoc *>(doc);
    const CGcdData *section = PrintableSection(doc);
    if (!dst || !section)
        return;
    // The window is checked first: one left from a longer section would read past this one.
    int first = dst->GetFirstSample();
    int last = dst->GetLastSample();
    ValidateWindow(first, last, section->GetRows());
    // Page n starts at column (n-1) x plotsPerPage: with 3 per page, page 2 prints columns 3 to 5.
    PrintSection(dc, *section, (info.m_nCurPage - 1) * plotsPerPage, plotsPerPage, first, last,
                 dst->GetZoom(), SampleAxisChosen());
}

CWaveformPane::CWaveformPane(QWidget *parent) : CPaintedCtrl(parent) {}

void CWaveformPane::OnLayout()
{
    if (!m_pDoc)
        return;
    const CGcdData *section = PlottedSection(m_pDoc);
    const int paneHeight = height();
    PlotLayout layout;
    if (section) {
        const int plots = ShownPlots(ChosenColumn(m_pDoc, *section), section->GetColumnCount());
        layout = LayoutPlots(paneHeight, plots, logicalDpiY(), m_pDoc->GetMinPlotSize());
    }
    // The pane height, plot height and needed height go to the document even with no section,
    // where the layout keeps its defaults.
    m_pDoc->SetPlotLayout(static_cast<float>(paneHeight), static_cast<float>(layout.plotHeight),
                          static_cast<float>(layout.neededHeight));
    if (!m_pSlider)
        return;
    if (layout.slider) {
        m_pSlider->SetRange(0, layout.sliderMax);
        // A scroll position beyond the new slider maximum is reset to 0 before the document takes
        // the slider's position.
        if (layout.sliderMax < m_pDoc->GetScrollPos()) {
            m_pDoc->SetScrollPos(0);
            m_pSlider->SetPos(0);
        }
        m_pDoc->SetScrollPos(m_pSlider->GetPos());
        m_pSlider->show();
    } else {
        // When everything fits, the slider is hidden and scrolling reset to 0.
        m_pSlider->SetRange(0, 0);
        m_pSlider->SetPos(0);
        m_pDoc->SetScrollPos(0);
        m_pSlider->hide();
    }
}

void CWaveformPane::OnPaint(CDC &dc)
{
    const PlotColors colors = CurrentPlotColors();
    dc.FillSolidRect(rect(), colors.background);
    if (!m_pDoc)
        return;
    // The axis values are rebuilt on each paint: two strings per plot, top then bottom with six
    // decimals, which CValueAxisPane reads back by index 2k.
    m_pDoc->ClearAxisValues();
    const CGcdData *section = PlottedSection(m_pDoc);
    if (!section)
        return;
    CWaitCursor wait;
    const int column = ChosenColumn(m_pDoc, *section);
    const int plots = ShownPlots(column, section->GetColumnCount());
    const int plotHeight = static_cast<int>(m_pDoc->GetPlotHeight());
    const int scroll = m_pSlider ? m_pSlider->GetPos() : 0;
    const int paneHeight = height();
    for (int k = 0; k < plots; ++k) {
        const int top = PlotTop(k, plotHeight, scroll);
        DrawPlotGrid(dc, top, top + plotHeight, 0, width() - 1, colors.grid, 0, paneHeight);
    }
    CurveStyle style;
    style.solid = style.dotted = colors.waveform;
    style.circleFill = colors.background;
    style.clipTop = 0;
    style.clipBottom = paneHeight;
    for (int k = 0; k < plots; ++k) {
        const int c = PlottedColumn(k, column);
        const ValueScale scale = ColumnScale(*section, c, m_pDoc->GetZoom());
        m_pDoc->AddAxisValue(platform::formatFixed(scale.top, 6));
        m_pDoc->AddAxisValue(platform::formatFixed(scale.bottom, 6));
        const int top = PlotTop(k, plotHeight, scroll);
        // Values are added before this skip so every plot keeps its pair of values even when
        // scrolled out of view.
        if (top > paneHeight || top + plotHeight < 0)
            continue;
        DrawPlotCurves(dc, *section, c, m_pDoc->GetFirstSample(), m_pDoc->GetLastSample(),
                       QRect(0, top, width(), plotHeight), scale, style);
    }
    // The callback runs only after the axis values are complete.
    if (m_onPainted)
        m_onPainted();
}

int CWaveformPane::SampleAt(int x) const
{
    const CGcdData *section = PlottedSection(m_pDoc);
    if (!section)
        return -1;
    const int sample = SampleAtX(x, m_pDoc->GetFirstSample(), m_pDoc->GetLastSample(), width());
    // -1 when nothing is plotted or the x position maps to no sample.
    return sample >= 0 && sample < section->GetRows() ? sample : -1;
}

void CWaveformPane::OnLButtonDblClk(UINT, QPoint point)
{
    const int sample = SampleAt(point.x());
    // A left double-click edits the sample under the pointer in the selected section.
    if (sample >= 0)
        m_pDoc->EditNumericAt(m_pDoc->GetSelectedSectionIndex(), sample);
}

void CWaveformPane::OnRButtonDblClk(UINT, QPoint point)
{
    const int sample = SampleAt(point.x());
    // A right double-click adds the sample under the pointer to the document's selection.
    if (sample >= 0)
        m_pDoc->AddToSelection(sample);
}

CAxisPane::CAxisPane(QWidget *parent) : CPaintedCtrl(parent) {}

void CAxisPane::OnPaint(CDC &dc)
{
    const PlotColors colors = CurrentPlotColors();
    dc.FillSolidRect(rect(), colors.labelBackground);
    const CGcdData *section = PlottedSection(m_pDoc);
    if (!section)
        return;
    // The axis drawing object is built from the label, background and tick colours and lives while
    // the subclass's PaintLabels runs.
    const common::AxisDrawing axis(dc, colors.labels, colors.labelBackground, colors.ticks);
    PaintLabels(dc, *section, colors);
}

CValueAxisPane::CValueAxisPane(QWidget *parent) : CAxisPane(parent) {}

void CValueAxisPane::PaintLabels(CDC &dc, const CGcdData &section, const PlotColors &colors)
{
    const int plots = ShownPlots(ChosenColumn(m_pDoc, section), section.GetColumnCount());
    const int plotHeight = static_cast<int>(m_pDoc->GetPlotHeight());
    const int scroll = m_pSlider ? m_pSlider->GetPos() : 0;
    const std::vector<std::string> &values = m_pDoc->GetAxisValues();
    for (int k = 0; k < plots; ++k) {
        const std::size_t at = 2 * static_cast<std::size_t>(k);
        // The loop stops once fewer than two values are left for a plot, e.g. before the waveform
        // pane has painted.
        if (at + 1 >= values.size())
            break;
        ValueScale scale;
        // The scale is parsed back from the waveform pane's text, so the labels show the values
        // that pane used.
        scale.top = platform::parseDouble(values[at]);
        scale.bottom = platform::parseDouble(values[at + 1]);
        DrawValueLabels(dc, scale, PlotTop(k, plotHeight, scroll), plotHeight, width() - 3,
                        static_cast<int>(m_pDoc->GetPaneHeight()), colors, true);
    }
}

CSampleAxisPane::CSampleAxisPane(QWidget *parent) : CAxisPane(parent) {}

void CSampleAxisPane::PaintLabels(CDC &dc, const CGcdData &section, const PlotColors &colors)
{
    // The whole pane is the axis area, with the document's current sample window.
    DrawSampleAxis(dc, rect(), m_pDoc->GetFirstSample(), m_pDoc->GetLastSample(), section.GetRows(),
                   SampleAxisChosen(), colors);
}

} // namespace stavlo
