// The plot view.
#include "stavlo/app/CDstDataView.h"

#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/PlotPanes.h"
#include "stavlo/app/PlotRules.h"
#include "stavlo/app/Resource.h"

#include "common/CSampleRangeBar.h"
#include "common/UserRangeEdit.h"
#include "common/ViewCommands.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CSliderCtrl.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace stavlo {

using namespace platform;

namespace {
// These pixel sizes drive PlaceControls. The top band holds the chooser and range bar, the left
// strip the value labels, and the bottom band the sample axis.
constexpr int kTopBand = 28;    // chooser and range bar
constexpr int kLabelStrip = 70; // value labels
constexpr int kAxisHeight = 40; // sample axis
constexpr int kSliderWidth = 20;
constexpr int kChooserWidth = 80;
const char *const kMsgCopyTooLarge = "The plots are too large to be copied to the Clipboard.";
} // namespace

CDstDataView::CDstDataView()
{
    // The chooser and slider carry their control IDs as object names.
    m_pChooser = new CComboBox(CBS_DROPDOWNLIST, this);
    m_pChooser->setObjectName(QString::number(IDC_COLUMN_CHOOSER));
    m_pRangeBar = new common::CSampleRangeBar(this);
    m_pValueAxis = new CValueAxisPane(this);
    m_pWaveform = new CWaveformPane(this);
    m_pSampleAxis = new CSampleAxisPane(this);
    m_pSlider = new CSliderCtrl(Qt::Vertical, this);
    m_pSlider->setObjectName(QString::number(IDC_PLOT_SLIDER));
    // The slider starts with an empty range and hidden.
    m_pSlider->SetRange(0, 0);
    m_pSlider->hide();
    // The waveform and the value labels share one slider. Each time the waveform paints, the
    // labels repaint too, so the two stay in step.
    m_pWaveform->m_pSlider = m_pSlider;
    m_pValueAxis->m_pSlider = m_pSlider;
    m_pWaveform->m_onPainted = [this] { m_pValueAxis->update(); };
    m_pRangeBar->m_pView = this;
    m_pChooser->hide();

    connect(m_pChooser, &CComboBox::selChange, this, [this] { OnChooserChange(); });
    // Moving the slider stores the position in the document (when there is one), then redraws the
    // plots and the labels.
    connect(m_pSlider, &CSliderCtrl::scrolled, this, [this](int pos) {
        if (CDstDoc *doc = GetDocument())
            doc->SetScrollPos(pos);
        m_pWaveform->Invalidate();
        m_pValueAxis->update();
    });

    using View = CDstDataView;
    // Every entry registers its handler; an update handler is registered only when the entry has
    // one.
    static constexpr common::ViewCommand<View> kCommands[] = {
        {ID_ZOOM_IN_VERT, &View::OnZoomInVert, &View::OnUpdateZoomInVert},
        {ID_ZOOM_OUT_VERT, &View::OnZoomOutVert, &View::OnUpdateZoomOutVert},
        {ID_ZOOM_IN_HORZ, &View::OnZoomInHorz},
        {ID_ZOOM_OUT_HORZ, &View::OnZoomOutHorz},
        {ID_SET_VERTICAL_RANGE, &View::OnSetVerticalRange},
        {ID_VIEW_NEXT, &View::OnNext, &View::OnUpdateColumns},
        {ID_VIEW_PREVIOUS, &View::OnPrevious, &View::OnUpdateColumns},
        {ID_EDIT_DELETE_FILL, &View::OnDeleteAndFill, &View::OnUpdateDeleteAndFill},
        {ID_EDIT_COPY, &View::OnEditCopy, &View::OnUpdateEditCopy},
    };
    for (const auto &command : kCommands) {
        OnCommand(command.id, command.run);
        if (command.update)
            OnUpdateCommandUI(command.id, command.update);
    }
    EnableStandardPrinting();
}

CDstDoc *CDstDataView::GetDocument() const
{
    // The result is null when no document is attached or it is not a CDstDoc.
    return dynamic_cast<CDstDoc *>(CView::GetDocument());
}

CGcdData *CDstDataView::Section() const
{
    const CDstDoc *doc = GetDocument();
    CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    // A text section counts as none, so every plot command treats it as nothing selected.
    return section && !section->IsText() ? section : nullptr;
}

void CDstDataView::LayOut()
{
    // Layout runs once, and only once a document is attached. OnInitialUpdate and OnUpdate both
    // call it, so whichever comes first with a document hands it to the panes.
    if (m_bLaidOut)
        return;
    CDstDoc *doc = GetDocument();
    if (!doc)
        return;
    m_bLaidOut = TRUE;
    m_pWaveform->m_pDoc = doc;
    m_pValueAxis->m_pDoc = doc;
    m_pSampleAxis->m_pDoc = doc;
    m_pRangeBar->m_pDoc = doc;
    PlaceControls();
}

void CDstDataView::PlaceControls()
{
    // Example for an 800 by 600 view: plots 532 high (600−28−40) and 706 wide (800−70−20−4). The
    // slider sits at x 778, 20 wide. std::max keeps every size at least 1 in a tiny window.
    const int w = width();
    const int h = height();
    m_pChooser->setGeometry(4, 3, kChooserWidth, kTopBand - 6);
    m_pRangeBar->setGeometry(kChooserWidth + 10, 4, std::max(1, w - kChooserWidth - 14),
                             kTopBand - 8);
    const int plotsHeight = std::max(1, h - kTopBand - kAxisHeight);
    const int plotsWidth = std::max(1, w - kLabelStrip - kSliderWidth - 4);
    m_pValueAxis->setGeometry(0, kTopBand, kLabelStrip, plotsHeight);
    m_pWaveform->setGeometry(kLabelStrip, kTopBand, plotsWidth, plotsHeight);
    m_pSlider->setGeometry(kLabelStrip + plotsWidth + 2, kTopBand, kSliderWidth, plotsHeight);
    m_pSampleAxis->setGeometry(kLabelStrip, kTopBand + plotsHeight, plotsWidth, kAxisHeight);
}

void CDstDataView::resizeEvent(QResizeEvent *event)
{
    CView::resizeEvent(event);
    PlaceControls();
}

void CDstDataView::OnInitialUpdate()
{
    LayOut();
    CView::OnInitialUpdate();
}

void CDstDataView::OnUpdate(CView *, long lHint, CObject *)
{
    LayOut();
    CDstDoc *doc = GetDocument();
    // Only updates that carry HintData go on to refresh the plots.
    if (!doc || !(lHint & HintData))
        return;
    CGcdData *section = Section();
    if (!section) {
        RedrawPanes();
        return;
    }
    // ValidateWindow may adjust first and last. They are written back even when the section is no
    // longer plottable.
    int first = doc->GetFirstSample();
    int last = doc->GetLastSample();
    const bool plottable = ValidateWindow(first, last, section->GetRows());
    doc->SetFirstSample(first);
    doc->SetLastSample(last);
    if (!plottable) {
        // Too few samples left to plot (rows deleted while the plots were shown): the table
        // takes the pane once this update is over, and not under the dialog that deletes the
        // rows; its closing updates the views again.
        RedrawPanes();
        // The queued call does nothing if the document is gone by then, or while a modal dialog is
        // open.
        QPointer<CDstDoc> guard(doc);
        QMetaObject::invokeMethod(
            doc,
            [guard] {
                if (!guard || QApplication::activeModalWidget())
                    return;
                guard->ShowSection();
                guard->NotifyViews(HintData);
            },
            Qt::QueuedConnection);
        return;
    }
    // The range bar spans every row, and the visible span is re-read from the window just
    // validated.
    m_pRangeBar->SetRange(0, section->GetRows() - 1);
    m_nVisibleSpan = doc->GetLastSample() - doc->GetFirstSample();
    FillChooser();
    RedrawPanes();
}

void CDstDataView::FillChooser()
{
    CDstDoc *doc = GetDocument();
    const CGcdData *section = Section();
    m_pChooser->ResetContent();
    if (!doc || !section)
        return;
    // The column is clamped to the section's count before the chooser is filled.
    const int columns = section->GetColumnCount();
    doc->SetColumn(ValidColumn(doc->GetColumn(), columns));
    // Entry 0 is "All" and entry c is "Col c", standing for column c−1. Example: 3 columns give
    // All, Col 1, Col 2, Col 3, and column 1 selects entry 2. A single column hides the chooser.
    if (columns > 1) {
        m_pChooser->AddString("All");
        for (int c = 1; c <= columns; ++c)
            m_pChooser->AddString(QString("Col %1").arg(c));
        m_pChooser->SetCurSel(doc->GetColumn() + 1);
        m_pChooser->show();
    } else {
        m_pChooser->hide();
    }
}

void CDstDataView::OnChooserChange()
{
    CDstDoc *doc = GetDocument();
    if (!doc)
        return;
    const int choice = m_pChooser->GetCurSel();
    // Nothing happens when no entry is chosen (−1) or when the chosen entry is already the
    // document's column.
    if (choice < 0 || choice == doc->GetColumn() + 1)
        return;
    // Entry 0 ("All") becomes column −1.
    doc->SetColumn(choice - 1);
    RedrawPanes();
}

void CDstDataView::RedrawPanes()
{
    m_pWaveform->Invalidate();
    m_pValueAxis->update();
    m_pSampleAxis->update();
    m_pRangeBar->update();
    update();
}

COLORREF CDstDataView::GetDisplayColor(int nSlot) const
{
    const PlotColors colors = CurrentPlotColors();
    // Slot 0 is the waveform colour; any other slot is the background.
    return nSlot == 0 ? colors.waveform : colors.background;
}

void CDstDataView::OnSampleWindowMoved()
{
    if (CDstDoc *doc = GetDocument())
        m_nVisibleSpan = doc->GetLastSample() - doc->GetFirstSample();
    m_pWaveform->Invalidate();
    m_pSampleAxis->update();
}

void CDstDataView::OnZoomInVert()
{
    if (CDstDoc *doc = GetDocument()) {
        // The zoom is stepped in tenths and divided back by 10. Example: a zoom of 1.5 goes
        // through as 15 tenths.
        doc->SetZoom(static_cast<float>(ZoomInVertTenths(ZoomTenths(doc->GetZoom()))) / 10.0f);
        m_pWaveform->Invalidate();
        update();
    }
}

void CDstDataView::OnZoomOutVert()
{
    if (CDstDoc *doc = GetDocument()) {
        doc->SetZoom(static_cast<float>(ZoomOutVertTenths(ZoomTenths(doc->GetZoom()))) / 10.0f);
        m_pWaveform->Invalidate();
        update();
    }
}

void CDstDataView::OnUpdateZoomInVert(CCmdUI *pUI)
{
    const CDstDoc *doc = GetDocument();
    pUI->Enable(doc && CanZoomInVert(ZoomTenths(doc->GetZoom())) ? TRUE : FALSE);
}

void CDstDataView::OnUpdateZoomOutVert(CCmdUI *pUI)
{
    const CDstDoc *doc = GetDocument();
    pUI->Enable(doc && CanZoomOutVert(ZoomTenths(doc->GetZoom())) ? TRUE : FALSE);
}

void CDstDataView::OnZoomInHorz()
{
    CDstDoc *doc = GetDocument();
    if (!doc || !Section())
        return;
    int first = doc->GetFirstSample();
    int last = doc->GetLastSample();
    // ZoomInHorz narrows first and last in place, bounded by the document's minimum visible count.
    // The panes redraw only when it reports a change.
    if (ZoomInHorz(first, last, doc->GetMinVisible())) {
        ShowSamples(*doc, first, last);
    }
}

void CDstDataView::OnZoomOutHorz()
{
    CDstDoc *doc = GetDocument();
    const CGcdData *section = Section();
    if (!doc || !section)
        return;
    int first = doc->GetFirstSample();
    int last = doc->GetLastSample();
    // Zooming out is bounded by the section's row count.
    if (ZoomOutHorz(first, last, section->GetRows())) {
        ShowSamples(*doc, first, last);
    }
}

void CDstDataView::ShowSamples(CDstDoc &doc, int first, int last)
{
    doc.SetFirstSample(first);
    doc.SetLastSample(last);
    m_nVisibleSpan = last - first;
    RedrawPanes();
}

void CDstDataView::OnSetVerticalRange()
{
    CGcdData *section = Section();
    // The panes redraw only when the range dialog reports a change.
    if (section && common::EditUserRange(this, *section))
        RedrawPanes();
}

void CDstDataView::OnNext()
{
    StepColumn(NextColumn);
}

void CDstDataView::OnPrevious()
{
    StepColumn(PreviousColumn);
}

void CDstDataView::StepColumn(int (*step)(int column, int columns))
{
    CDstDoc *doc = GetDocument();
    const CGcdData *section = Section();
    if (!doc || !section)
        return;
    // The step function receives the current column and the count. The chooser is set to match,
    // using the same +1 offset FillChooser uses.
    doc->SetColumn(step(doc->GetColumn(), section->GetColumnCount()));
    m_pChooser->SetCurSel(doc->GetColumn() + 1);
    RedrawPanes();
}

void CDstDataView::OnUpdateColumns(CCmdUI *pUI)
{
    const CGcdData *section = Section();
    // Next and Previous are enabled only when there is more than one column.
    pUI->Enable(section && section->GetColumnCount() > 1 ? TRUE : FALSE);
}

void CDstDataView::OnDeleteAndFill()
{
    if (CDstDoc *doc = GetDocument())
        doc->DeleteAndFill();
}

void CDstDataView::OnUpdateDeleteAndFill(CCmdUI *pUI)
{
    const CGcdData *section = Section();
    // Delete and Fill needs more than one row.
    pUI->Enable(section && section->GetRows() > 1 ? TRUE : FALSE);
}

void CDstDataView::OnEditCopy()
{
    const CDstDoc *doc = GetDocument();
    const CGcdData *section = Section();
    // A copy needs at least 2 rows and a window wider than one sample; otherwise it does nothing.
    if (!doc || !section || section->GetRows() < 2 || doc->GetLastSample() <= doc->GetFirstSample())
        return;
    const int columns = section->GetColumnCount();
    // The bitmap's height follows the number of plots shown, counted with the column clamped to
    // the section.
    const int plots = ShownPlots(ValidColumn(doc->GetColumn(), columns), columns);
    CImageDC dc(BitmapGeometry::kWidth, BitmapGeometry::Height(plots));
    // A bitmap of that size that cannot be made leads to the "too large" message, and nothing is
    // copied.
    if (!dc.IsValid()) {
        AfxMessageBox(kMsgCopyTooLarge, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RenderPlotBitmap(dc, *section, doc->GetColumn(), doc->GetFirstSample(), doc->GetLastSample(),
                     doc->GetZoom(), SampleAxisChosen(), CurrentPlotColors());
    // Drawing is flushed before the image is put on the Clipboard.
    dc.GdiFlush();
    AfxSetClipboardImage(dc.GetImage());
}

void CDstDataView::OnUpdateEditCopy(CCmdUI *pUI)
{
    // Copy is enabled for any numeric section, although OnEditCopy still does nothing below two
    // rows.
    pUI->Enable(Section() ? TRUE : FALSE);
}

} // namespace stavlo
