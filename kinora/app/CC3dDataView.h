// The right pane of a C3D window that shows a channel or a point as plots: the frame-range
// strip, the plot pane with its two axes and a trackbar, the zoom commands, the Vertical Range
// dialogs, Copy as a bitmap and printing.
#pragma once

#include "kinora/app/CC3dPlotControls.h"
#include "kinora/app/CKinoraPlotView.h"
#include "kinora/app/PlotPrinting.h"
#include "platform/ui/CSliderCtrl.h"

#include <QImage>

namespace kinora {

class CC3dDataView : public CPrintsPlots<CKinoraPlotView, CC3dDoc, false>
{
public:
    static constexpr platform::UINT IDD = 110;
    CC3dDataView();
    // The size the form is laid out for in the font (its designed size): from this size up the
    // plots and axes show whole.
    static QSize FormSize(const QFont &font);

    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    // Repaints the plot pane (after the interpolation switch changed).
    void InvalidatePlot() { m_wndPlot.Invalidate(); }
    // Repaints every pane of the view.
    void InvalidateAll();

    void ZoomVertically(bool in) override;
    bool CanZoomVertically(bool in) const override;
    void ZoomHorizontally(bool in) override;
    void OnSetVerticalRange() override;
    void OnEditCopy() override;
    // A channel or point is shown.
    bool HasPlots() const override;
    // The picture Copy puts on the clipboard.
    QImage CopyImage() const;

    CFrameRangeBar m_wndRangeBar;
    platform::CSliderCtrl m_wndScroll;
    CC3dYAxis m_wndYAxis;
    CC3dXAxis m_wndXAxis;
    CC3dPlotPane m_wndPlot;
    QWidget m_wndGrip;
    platform::BOOL m_bInitialized = platform::FALSE;

private:
    void InitLayout();
};

} // namespace kinora
