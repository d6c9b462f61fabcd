// The right pane of a DST/GCD window while a numeric section is shown as plots: the column
// chooser, the range bar over the whole section, the plot pane with its value and sample axes
// and a slider when the plots do not fit. It zooms, steps through the columns, sets the
// section's vertical range, copies the plots as a picture and prints them.
#pragma once

#include "kinora/app/CDstPlotPane.h"
#include "kinora/app/CKinoraPlotView.h"
#include "kinora/app/PlotPrinting.h"

#include "common/ISampleRangeDoc.h"

namespace common {
class CSampleRangeBar;
}

namespace platform {
class CCmdUI;
class CComboBox;
class CSliderCtrl;
} // namespace platform

namespace kinora {

class CDstDoc;

constexpr platform::UINT IDD_DST_PLOTS = 109;
constexpr int IDC_DST_COLUMN = 1031;
constexpr int IDC_DST_RANGE_BAR = 1030;
constexpr int IDC_DST_PLOT_PANE = 1036;
constexpr int IDC_DST_VALUE_AXIS = 1040;
constexpr int IDC_DST_SAMPLE_AXIS = 1041;
constexpr int IDC_DST_SLIDER = 1049;
constexpr int IDC_DST_REFERENCE = 1000;

class CDstDataView : public CPrintsPlots<CKinoraPlotView, CDstDoc, false>,
                     public common::ISampleRangeView
{
public:
    CDstDataView();

    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    platform::COLORREF GetDisplayColor(int nSlot) const override;
    void OnSampleWindowMoved() override;

    void InitLayout();
    // Repaints the plot pane, then the value axis.
    void InvalidatePlots();

    void ZoomVertically(bool in) override;
    bool CanZoomVertically(bool in) const override;
    void ZoomHorizontally(bool in) override;
    void OnSetVerticalRange() override;
    // Shows the next (or the previous) column of the section, "All" among them.
    void StepColumn(bool next);
    void OnNext() { StepColumn(true); }
    void OnPrevious() { StepColumn(false); }
    void OnColumnChosen();
    void OnEditCopy() override;
    // The picture Copy puts on the clipboard; a null picture (after a message) when the
    // section has more plots than a picture may hold.
    QImage DrawPlots();

    platform::CComboBox *m_pColumn;
    common::CSampleRangeBar *m_pRangeBar;
    CDstPlotPane *m_pPlotPane;
    CDstValueAxis *m_pValueAxis;
    CDstSampleAxis *m_pSampleAxis;
    platform::CSliderCtrl *m_pSlider;
    platform::BOOL m_bLayoutReady = platform::FALSE;

private:
    void OnUpdateColumnStep(platform::CCmdUI *pCmdUI);
    void SelectChooserItem();
    void RepaintView();
};

} // namespace kinora
