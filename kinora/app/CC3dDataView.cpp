// The plot view of a C3D window.
#include "kinora/app/CC3dDataView.h"

#include "kinora/app/CC3dDoc.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "common/CMarkerRangeDlg.h"
#include "common/CVerticalRangeDlg.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"

namespace kinora {

using namespace platform;

namespace {
// Identifiers that tie each control to its place in AddControl and to its anchors in InitLayout.
constexpr int IDC_GRIP = 1000;
constexpr int IDC_YAXIS = 1001;
constexpr int IDC_PLOT = 1002;
constexpr int IDC_XAXIS = 1003;
constexpr int IDC_SCROLL = 1004;
constexpr int IDC_RANGEBAR = 1005;
// The hidden grip in the lower-right corner marks the size the form is laid out for.
constexpr int kGripX = 351, kGripY = 175, kGripWidth = 9, kGripHeight = 8;
} // namespace

// Maps the grip's rectangle from dialog units to pixels for the given font. Its right and bottom
// edges plus one give the size that just contains the grip, which is the size the whole form is
// laid out for.
QSize CC3dDataView::FormSize(const QFont &font)
{
    const QRect grip = MapDialogRect(font, QRect(kGripX, kGripY, kGripWidth, kGripHeight));
    return QSize(grip.right() + 1, grip.bottom() + 1);
}

// Positions are in dialog units and are mapped through the form's font. A slider move redraws only
// the plot and the Y axis, the two controls that read the scroll.
CC3dDataView::CC3dDataView() : CPrintsPlots(IDD), m_wndScroll(Qt::Vertical)
{
    m_wndScroll.setTickPosition(QSlider::NoTicks);
    AddControl(&m_wndGrip, IDC_GRIP, kGripX, kGripY, kGripWidth, kGripHeight);
    m_wndGrip.hide();
    AddControl(&m_wndPlot, IDC_PLOT, 51, 16, 293, 146);
    AddControl(&m_wndXAxis, IDC_XAXIS, 51, 165, 293, 19);
    AddControl(&m_wndYAxis, IDC_YAXIS, 2, 16, 46, 146);
    AddControl(&m_wndScroll, IDC_SCROLL, 346, 16, 12, 146);
    AddControl(&m_wndRangeBar, IDC_RANGEBAR, 51, 4, 293, 8);
    m_wndScroll.hide();
    QObject::connect(&m_wndScroll, &CSliderCtrl::scrolled, this, [this](int) {
        m_wndPlot.Invalidate();
        m_wndYAxis.Invalidate();
    });
}

// The grip is the reference that anchors are measured against: the plot stretches both ways, the X
// axis stretches in width and stays at the bottom, and the Y axis stretches in height only.
void CC3dDataView::InitLayout()
{
    SetReferenceControl(IDC_GRIP);
    SetAnchors(IDC_PLOT, 0, 100, 0, 100);
    SetAnchors(IDC_XAXIS, 0, 100, 100, 100);
    SetAnchors(IDC_YAXIS, 0, 0, 0, 100);
    SetAnchors(IDC_SCROLL, 100, 100, 0, 100);
    SetAnchors(IDC_RANGEBAR, 0, 100, 0, 0);
    // Each control gets the document only here, so nothing is drawn from a document before the
    // first update runs this.
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    m_wndRangeBar.m_pDoc = doc;
    m_wndPlot.m_pDoc = doc;
    m_wndXAxis.m_pDoc = doc;
    m_wndYAxis.m_pDoc = doc;
    m_wndYAxis.m_pPane = &m_wndPlot;
    m_wndRangeBar.m_pView = this;
    LayoutControls();
}

void CC3dDataView::OnUpdate(CView *, long lHint, CObject *)
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
    if (!m_bInitialized) {
        InitLayout();
        m_bInitialized = TRUE;
    }
    m_wndPlot.m_pScroll = &m_wndScroll;
    m_wndYAxis.m_pScroll = &m_wndScroll;
    // The two hints are tested separately; RedrawPlots only repaints, while RefreshPane also
    // re-clamps the range.
    if (HasHint(lHint, RedrawPlots))
        InvalidatePlot();
    if (!HasHint(lHint, RefreshPane))
        return;
    const int n = doc->GetRecordLength();
    int first = doc->GetFirst();
    int last = doc->GetLast();
    // The range is clamped into the record: with n = 100, a first of 150 becomes 0 and a last of
    // 200 becomes 99. An empty record leaves 0 to -1.
    if (first < 0 || first > n - 1)
        first = 0;
    if (last < first || last >= n)
        last = n - 1;
    doc->SetPlotRange(first, last);
    m_wndRangeBar.SetRange(0, n - 1);
    InvalidateAll();
}

void CC3dDataView::InvalidateAll()
{
    m_wndPlot.Invalidate();
    m_wndYAxis.Invalidate();
    m_wndXAxis.Invalidate();
    m_wndRangeBar.Invalidate();
    update();
}

void CC3dDataView::ZoomVertically(bool in)
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
    const float zoom = in ? ZoomInStep(doc->GetZoom()) : ZoomOutStep(doc->GetZoom());
    // At the zoom limit the step returns the same value, and nothing is stored or redrawn.
    if (zoom == doc->GetZoom())
        return;
    doc->SetZoom(zoom);
    m_wndPlot.Invalidate();
    m_wndYAxis.Invalidate();
}

void CC3dDataView::ZoomHorizontally(bool in)
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
    int first = doc->GetFirst();
    int last = doc->GetLast();
    // The zoom helpers move first and last in place. The range is stored even when they report no
    // change, but the view is only redrawn on a change.
    const bool changed = in ? ZoomInHorizontally(first, last, doc->GetMinSpan())
                            : ZoomOutHorizontally(first, last, doc->GetRecordLength());
    doc->SetPlotRange(first, last);
    if (changed)
        InvalidateAll();
}

void CC3dDataView::OnSetVerticalRange()
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc || !doc->IsRecordShown())
        return;
    const CC3d &c3d = doc->GetC3d();
    const int index = doc->GetSelIndex();
    const bool scale = doc->GetScale() != FALSE;
    if (doc->GetSelKind() == SEL_ANALOG) {
        // The unsigned cast also rejects a negative index.
        if (std::size_t(index) >= c3d.GetAnalog().size())
            return;
        const CAnalog &a = c3d.GetAnalog()[std::size_t(index)];
        // The dialog edits the range in the units currently shown, scaled or raw.
        const UnitRange shown = ChannelRangeToShown(a, scale, a.m_fUserMin, a.m_fUserMax);
        common::CVerticalRangeDlg dlg(this);
        dlg.m_bUseRange = a.m_bUserRange ? TRUE : FALSE;
        dlg.m_fMin = float(shown.minimum);
        dlg.m_fMax = float(shown.maximum);
        if (dlg.DoModal() != IDOK)
            return;
        // The document converts the values back and refuses a range that does not fit the
        // channel's scale; then nothing is redrawn.
        if (!doc->SetChannelUserRange(index, dlg.m_bUseRange != FALSE, dlg.m_fMin, dlg.m_fMax)) {
            AfxMessageBox("The range is too large for the channel's scale", MB_OK);
            return;
        }
    } else {
        // Any selection other than an analog channel is read here as a point.
        if (std::size_t(index) >= c3d.GetPoints3d().size())
            return;
        const CVideo &p = c3d.GetPoints3d()[std::size_t(index)];
        common::CMarkerRangeDlg dlg(this);
        dlg.m_bUseRange = p.m_bUserRange ? TRUE : FALSE;
        // One minimum and maximum for each of X, Y and Z.
        for (int j = 0; j < 3; ++j) {
            const UnitRange shown =
                PointRangeToShown(c3d, scale, p.m_fUserRange[j][0], p.m_fUserRange[j][1]);
            dlg.m_fRange[j][0] = float(shown.minimum);
            dlg.m_fRange[j][1] = float(shown.maximum);
        }
        if (dlg.DoModal() != IDOK)
            return;
        if (!doc->SetPointUserRange(index, dlg.m_bUseRange != FALSE, dlg.m_fRange)) {
            AfxMessageBox("The range is too large for the file's scale", MB_OK);
            return;
        }
    }
    InvalidateAll();
}

QImage CC3dDataView::CopyImage() const
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc || !doc->IsRecordShown())
        return {};
    const PlotState state = PlotStateOf(*doc);
    // The bitmap size depends on whether a channel or a point is shown.
    const QSize size = CopyBitmapSize(state.channel);
    CImageDC dc(size.width(), size.height());
    // If the image DC cannot be made, the result is an empty image, and OnEditCopy then leaves the
    // clipboard unchanged.
    if (!dc.IsValid())
        return {};
    DrawPlotBitmap(dc, state);
    return dc.GetImage();
}

void CC3dDataView::OnEditCopy()
{
    CWaitCursor wait;
    const QImage image = CopyImage();
    if (!image.isNull())
        AfxSetClipboardImage(image);
}

bool CC3dDataView::CanZoomVertically(bool in) const
{
    const CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    // Without a document neither zoom direction is offered.
    return doc && (in ? CanZoomIn(doc->GetZoom()) : CanZoomOut(doc->GetZoom()));
}

bool CC3dDataView::HasPlots() const
{
    const CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    // Plots exist only while a channel or point record is shown.
    return doc && doc->IsRecordShown();
}

} // namespace kinora
