// The three painted panes of the plot view (the stacked plots, the value labels left of them,
// the sample axis below) and the drawing they share with the copied bitmap and the printout.
#pragma once

#include "stavlo/app/PlotRules.h"

#include "common/AxisPainter.h"

#include "platform/ui/CPaintedCtrl.h"
#include "platform/ui/Gdi.h"

#include <QRect>

#include <functional>

namespace platform {
class CDC;
class CSliderCtrl;
class CDocument;
struct CPrintInfo;
} // namespace platform

namespace stavlo {

class CDstDoc;
class CGcdData;

// The display colours, in the application's slot order.
struct PlotColors
{
    platform::COLORREF waveform = platform::RGB(0, 0, 255);
    platform::COLORREF background = platform::RGB(255, 255, 255);
    platform::COLORREF grid = platform::RGB(196, 196, 196);
    platform::COLORREF ticks = platform::RGB(0, 0, 0);
    platform::COLORREF labels = platform::RGB(0, 0, 0);
    platform::COLORREF labelBackground = platform::RGB(255, 255, 255);
};
// The application's colours (the defaults without an application).
PlotColors CurrentPlotColors();
// Whether the sample axis counts samples (else % Cycle), from the application.
bool SampleAxisChosen();

// The scale of column c of a section at a zoom.
ValueScale ColumnScale(const CGcdData &section, int column, float zoom);

// Dotted grid lines over a plot: five across, eleven down; lines outside clipTop .. clipBottom
// are left out.
void DrawPlotGrid(platform::CDC &dc, int top, int bottom, int left, int right,
                  platform::COLORREF color, int clipTop, int clipBottom);

// How the curves of one plot are drawn.
struct CurveStyle
{
    platform::COLORREF solid = platform::RGB(0, 0, 255);
    platform::COLORREF dotted = platform::RGB(0, 0, 255);
    platform::COLORREF circleFill = platform::RGB(255, 255, 255);
    int circleDiameter = 4; // 0 for none
    int clipTop = 0;        // points are held inside the plot and inside clipTop .. clipBottom
    int clipBottom = 1 << 30;
};
// The curves of column c over plot (left .. left + width, top .. bottom), samples first .. last.
void DrawPlotCurves(platform::CDC &dc, const CGcdData &section, int column, int first, int last,
                    const QRect &plot, const ValueScale &scale, const CurveStyle &style);

// The sample axis over area as plain data: the ticks at its top and the labels below them (each
// text at its rectangle's top-left corner), overlapping labels left out.
common::AxisMarks SampleAxisMarks(const QRect &area, int first, int last, int samples,
                                  bool sampleAxis, const common::TextExtent &extent);
// The five value labels of a plot right-aligned at rightEdge (each text at its rectangle's
// top-left corner) and, with ticks, the ticks right of them that lie inside 0 .. paneHeight.
common::AxisMarks ValueLabelMarks(const ValueScale &scale, int plotTop, int plotHeight,
                                  int rightEdge, int paneHeight, bool ticks,
                                  const common::TextExtent &extent);

// The sample axis over area: ticks at its top, labels below them and the title at the bottom.
void DrawSampleAxis(platform::CDC &dc, const QRect &area, int first, int last, int samples,
                    bool sampleAxis, const PlotColors &colors);

// The five value labels of a plot, right-aligned at rightEdge.
void DrawValueLabels(platform::CDC &dc, const ValueScale &scale, int plotTop, int plotHeight,
                     int rightEdge, int paneHeight, const PlotColors &colors, bool ticks);

// The plots of a section as copied: a BitmapGeometry picture.
void RenderPlotBitmap(platform::CDC &dc, const CGcdData &section, int column, int first, int last,
                      float zoom, bool sampleAxis, const PlotColors &colors);

// One printed page laid out: the title band, and for each plot its rectangle, its sample axis
// below and its column label above (at the corner given, nameHeight being the label's text
// height); circles of the diameter (0: none) on every plot.
struct PrintedPlot
{
    int column = 0;
    QRect plot;
    QRect sampleAxis;
    common::AxisText name;
};
struct PrintedPage
{
    QRect title;
    int circleDiameter = 0;
    int valueRight = 0; // the value labels' right edge
    int labelLimit = 0; // and the page height they keep inside
    std::vector<PrintedPlot> plots;
};
PrintedPage LayoutPrintedPage(int horzRes, int vertRes, int logPixelsX, int logPixelsY,
                              int firstColumn, int count, int columns, int first, int last,
                              int nameHeight);

// One printed page: the section's title, then count plots from firstColumn.
void PrintSection(platform::CDC &dc, const CGcdData &section, int firstColumn, int count, int first,
                  int last, float zoom, bool sampleAxis);
// Printing a numeric section's plots, as the plot view and the tree both do: the page range for
// the printer's page height (returning the plots a page holds), then one page of the document's
// sample window.
// The document's selected numeric section when it has the two samples a plot needs, or null.
const CGcdData *PrintableSection(const platform::CDocument *doc);
int BeginSectionPrinting(platform::CDC &dc, platform::CPrintInfo &info, const CGcdData *section);
void PrintSectionPage(platform::CDC &dc, const platform::CPrintInfo &info,
                      const platform::CDocument *doc, int plotsPerPage);

class CWaveformPane : public platform::CPaintedCtrl
{
public:
    explicit CWaveformPane(QWidget *parent = nullptr);
    CDstDoc *m_pDoc = nullptr;
    platform::CSliderCtrl *m_pSlider = nullptr;
    // Called after the pane painted, so that the value labels follow.
    std::function<void()> m_onPainted;

protected:
    void OnLayout() override;
    void OnPaint(platform::CDC &dc) override;
    void OnLButtonDblClk(platform::UINT nFlags, QPoint point) override;
    void OnRButtonDblClk(platform::UINT nFlags, QPoint point) override;

private:
    // The sample under x, or -1 when none is.
    int SampleAt(int x) const;
};

// A pane of labels beside the plots: the label background, and while a numeric section is
// plotted its labels, drawn with the axis pens and font.
class CAxisPane : public platform::CPaintedCtrl
{
public:
    explicit CAxisPane(QWidget *parent = nullptr);
    CDstDoc *m_pDoc = nullptr;

protected:
    void OnPaint(platform::CDC &dc) final;
    virtual void PaintLabels(platform::CDC &dc, const CGcdData &section,
                             const PlotColors &colors) = 0;
};

class CValueAxisPane : public CAxisPane
{
public:
    explicit CValueAxisPane(QWidget *parent = nullptr);
    platform::CSliderCtrl *m_pSlider = nullptr;

protected:
    void PaintLabels(platform::CDC &dc, const CGcdData &section, const PlotColors &colors) override;
};

class CSampleAxisPane : public CAxisPane
{
public:
    explicit CSampleAxisPane(QWidget *parent = nullptr);

protected:
    void PaintLabels(platform::CDC &dc, const CGcdData &section, const PlotColors &colors) override;
};

} // namespace stavlo
