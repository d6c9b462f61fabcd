// The plot view of a DST/GCD window.
#include "kinora/app/CDstDataView.h"

#include "kinora/app/CDstDoc.h"
#include "kinora/app/DstPlotDrawing.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "common/CSampleRangeBar.h"
#include "common/UserRangeEdit.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/NumberText.h"

#include <QLabel>

namespace kinora {

using namespace platform;

// Each child goes in with its id and its rectangle. The slider, the reference label and the column
// chooser start hidden. OnUpdate shows the chooser only for a section with more than one column.
// The pane's layout shows the slider only when the plot stack has a scroll range above zero.
CDstDataView::CDstDataView() : CPrintsPlots(IDD_DST_PLOTS)
{
    m_pColumn = AddControl(new CComboBox(CBS_DROPDOWNLIST, this), IDC_DST_COLUMN, 3, 0, 38, 107);
    m_pRangeBar = AddControl(new common::CSampleRangeBar(this), IDC_DST_RANGE_BAR, 44, 4, 316, 8);
    m_pPlotPane = AddControl(new CDstPlotPane(this), IDC_DST_PLOT_PANE, 44, 16, 316, 146);
    m_pValueAxis = AddControl(new CDstValueAxis(this), IDC_DST_VALUE_AXIS, 5, 16, 35, 146);
    m_pSampleAxis = AddControl(new CDstSampleAxis(this), IDC_DST_SAMPLE_AXIS, 44, 165, 316, 19);
    m_pSlider = AddControl(new CSliderCtrl(Qt::Vertical, this), IDC_DST_SLIDER, 366, 16, 12, 146);
    m_pSlider->setTickPosition(QSlider::NoTicks);
    m_pSlider->hide();
    // The label is never shown; InitLayout names it as the reference control that the anchors are
    // set against.
    auto *reference = AddControl(new QLabel(this), IDC_DST_REFERENCE, 370, 175, 9, 8);
    reference->hide();
    // The combo's height in the template is that of its open list; closed it is one line.
    m_pColumn->setFixedHeight(m_pColumn->sizeHint().height());
    m_pColumn->hide();

    // QSignalBlocker in OnUpdate and SelectChooserItem keeps selections made in code from reaching
    // OnColumnChosen, so only the user's picks arrive here.
    QObject::connect(m_pColumn, &CComboBox::selChange, this, [this] { OnColumnChosen(); });
    // The slider scrolls the plot stack, so only the pane and the value axis move; the sample axis
    // does not depend on the scroll position.
    QObject::connect(m_pSlider, &CSliderCtrl::valueChanged, this, [this](int) {
        m_pPlotPane->Invalidate();
        m_pValueAxis->Invalidate();
    });

    // Both commands share one update handler, which enables them only when the selected section
    // has more than one column.
    OnCommand(ID_VIEW_NEXT, &CDstDataView::OnNext);
    OnCommand(ID_VIEW_PREVIOUS, &CDstDataView::OnPrevious);
    OnUpdateCommandUI(ID_VIEW_NEXT, &CDstDataView::OnUpdateColumnStep);
    OnUpdateCommandUI(ID_VIEW_PREVIOUS, &CDstDataView::OnUpdateColumnStep);
}

// Slots outside 0 to 7 get black instead of indexing past the eight display colours.
COLORREF CDstDataView::GetDisplayColor(int nSlot) const
{
    const std::array<COLORREF, 8> colors = DisplayColors();
    return nSlot >= 0 && nSlot < 8 ? colors[std::size_t(nSlot)] : RGB(0, 0, 0);
}

// A moved sample window changes the curves, the sample labels and the value labels the pane writes
// back for the axis, so all three repaint.
void CDstDataView::OnSampleWindowMoved()
{
    m_pPlotPane->Invalidate();
    m_pSampleAxis->Invalidate();
    m_pValueAxis->Invalidate();
}

// Runs from the first OnUpdate that finds a document. The document and view pointers are wired in
// before the layout runs. m_bLayoutReady stops it from running again.
void CDstDataView::InitLayout()
{
    SetReferenceControl(IDC_DST_REFERENCE);
    SetAnchors(IDC_DST_RANGE_BAR, 0, 100, 0, 0);
    SetAnchors(IDC_DST_PLOT_PANE, 0, 100, 0, 100);
    SetAnchors(IDC_DST_SAMPLE_AXIS, 0, 100, 100, 100);
    SetAnchors(IDC_DST_VALUE_AXIS, 0, 0, 0, 100);
    SetAnchors(IDC_DST_SLIDER, 100, 100, 0, 100);
    SetAnchors(IDC_DST_COLUMN, 0, 0, 0, 0);
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    m_pRangeBar->m_pDoc = doc;
    m_pRangeBar->m_pView = this;
    m_pPlotPane->m_pDoc = doc;
    m_pPlotPane->m_pValueAxis = m_pValueAxis;
    m_pValueAxis->m_pDoc = doc;
    m_pSampleAxis->m_pDoc = doc;
    LayoutControls();
    m_bLayoutReady = TRUE;
}

void CDstDataView::OnUpdate(CView *, long lHint, CObject *)
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    if (!doc)
        return;
    if (!m_bLayoutReady)
        InitLayout();
    // The slider goes to the pane and the value axis on every update. The value axis paints
    // nothing until it has both its document and this slider.
    m_pPlotPane->m_pSlider = m_pSlider;
    m_pValueAxis->m_pSlider = m_pSlider;
    // RedrawPlots, which the interpolation toggle sends, repaints only the pane and the value
    // axis.
    if (HasHint(lHint, RedrawPlots))
        InvalidatePlots();
    const CGcdData *section = doc->GetSelectedSection();
    // Only RefreshPane with a numeric section refills the range bar and the chooser; a text
    // section or no section leaves them as they are.
    if (!HasHint(lHint, RefreshPane) || !section || section->IsText())
        return;
    const int rows = section->GetRowCount();
    // The plots need first < last inside the section.
    doc->ValidateWindow();
    // The bar spans every row, for example 0 to 499 for 500 rows.
    m_pRangeBar->SetRange(0, rows - 1);
    const int columns = section->GetColumnCount();
    {
        // Refilling the combo would otherwise fire selChange, and OnColumnChosen would then act on
        // a half-built list.
        const QSignalBlocker quiet(m_pColumn);
        m_pColumn->ResetContent();
        // The document's column is -1 for "All" and 0-based otherwise. A column the new section
        // lacks falls back to "All".
        if (doc->GetColumn() >= columns)
            doc->SetColumn(-1);
        if (columns > 1) {
            m_pColumn->AddString("All");
            for (int c = 1; c <= columns; ++c)
                m_pColumn->AddString(QString::fromStdString(platform::formatv("Col %d", c)));
            // Item index is column plus one: "All" is item 0, and column 2 is item 3, "Col 3".
            m_pColumn->SetCurSel(doc->GetColumn() + 1);
            m_pColumn->show();
        } else {
            m_pColumn->hide();
        }
    }
    RepaintView();
}

void CDstDataView::RepaintView()
{
    m_pRangeBar->Invalidate();
    m_pSampleAxis->Invalidate();
    InvalidatePlots();
    update();
}

void CDstDataView::InvalidatePlots()
{
    m_pPlotPane->Invalidate();
    m_pValueAxis->Invalidate();
}

// Only the zoom factor changes and the sample window stays, so the range bar and the sample axis
// keep their paint.
void CDstDataView::ZoomVertically(bool in)
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    if (!doc || !CanZoomVertically(in))
        return;
    doc->SetZoom(in ? ZoomInVertically(doc->GetZoom()) : ZoomOutVertically(doc->GetZoom()));
    InvalidatePlots();
}

bool CDstDataView::CanZoomVertically(bool in) const
{
    const CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    return doc && (in ? CanZoomInVertically(doc->GetZoom()) : CanZoomOutVertically(doc->GetZoom()));
}

// Zooming in is limited by the document's minimum visible span and zooming out by the row count.
// An empty result means no step is possible, and nothing changes.
void CDstDataView::ZoomHorizontally(bool in)
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section)
        return;
    const SampleWindow shown{doc->GetFirstSample(), doc->GetLastSample()};
    const auto window = in ? ZoomInHorizontally(shown, doc->GetMinVisible())
                           : ZoomOutHorizontally(shown, section->GetRowCount());
    if (!window)
        return;
    doc->SetFirstSample(window->first);
    doc->SetLastSample(window->last);
    RepaintView();
}

// EditUserRange returns true only when the range was changed, and only then do the plots repaint.
void CDstDataView::OnSetVerticalRange()
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (section && common::EditUserRange(this, *section))
        InvalidatePlots();
}

void CDstDataView::SelectChooserItem()
{
    const QSignalBlocker quiet(m_pColumn);
    m_pColumn->SetCurSel(DocumentOf<CDstDoc>(*this)->GetColumn() + 1);
}

// Sections of one column have nothing to step through. Otherwise the document's column moves
// first, then the chooser follows with its signals blocked.
void CDstDataView::StepColumn(bool next)
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section || section->GetColumnCount() <= 1)
        return;
    const int columns = section->GetColumnCount();
    doc->SetColumn(next ? NextColumn(doc->GetColumn(), columns)
                        : PreviousColumn(doc->GetColumn(), columns));
    SelectChooserItem();
    RepaintView();
}

// GetCurSel gives -1 with nothing selected. Choosing the item already shown does nothing. Item 0
// sets column -1, "All".
void CDstDataView::OnColumnChosen()
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    const int choice = m_pColumn->GetCurSel();
    if (!doc || choice < 0 || choice == doc->GetColumn() + 1)
        return;
    doc->SetColumn(choice - 1);
    RepaintView();
}

// When CopiedPictureSize gives no size, the DC is asked for 0 by 0. Any DC that IsValid rejects
// ends in the memory message and a null image.
QImage CDstDataView::DrawPlots()
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section)
        return {};
    const int plots = ShownPlotCount(*section, doc->GetColumn());
    if (plots < 1)
        return {};
    // Any number of plots is copied; only a picture that cannot be made is refused.
    const std::optional<PictureSize> size = CopiedPictureSize(plots);
    CImageDC dc(size ? size->width : 0, size ? size->height : 0);
    if (!dc.IsValid()) {
        AfxMessageBox("Not enough memory to copy the plots", MB_OK);
        return {};
    }
    DrawCopiedPlots(dc, *doc, plots);
    return dc.GetImage();
}

// A null picture leaves the clipboard as it was.
void CDstDataView::OnEditCopy()
{
    const QImage picture = DrawPlots();
    if (!picture.isNull())
        AfxSetClipboardImage(picture);
}

void CDstDataView::OnUpdateColumnStep(CCmdUI *pCmdUI)
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    pCmdUI->Enable(section && section->GetColumnCount() > 1 ? TRUE : FALSE);
}

} // namespace kinora
