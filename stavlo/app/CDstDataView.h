// The plot view of a Stavlo window: the selected numeric section as stacked plots, one per
// column or one chosen column, with the column chooser and the sample range bar above, the
// value labels left, the sample axis below and the slider that scrolls the plots. It carries
// the zoom, Next and Previous, Vertical Range, Copy, Print and Delete and Fill commands.
#pragma once

#include "common/ISampleRangeDoc.h"

#include "stavlo/app/CSectionPrintView.h"

#include "platform/ui/CView.h"

namespace common {
class CSampleRangeBar;
}
namespace platform {
class CComboBox;
class CSliderCtrl;
} // namespace platform

namespace stavlo {

class CDstDoc;
class CGcdData;
class CSampleAxisPane;
class CValueAxisPane;
class CWaveformPane;

class CDstDataView : public CSectionPrintView<platform::CView>, public common::ISampleRangeView
{
public:
    CDstDataView();
    CDstDoc *GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    platform::COLORREF GetDisplayColor(int nSlot) const override;
    void OnSampleWindowMoved() override;

    void OnZoomInVert();
    void OnZoomOutVert();
    void OnZoomInHorz();
    void OnZoomOutHorz();
    void OnSetVerticalRange();
    void OnNext();
    void OnPrevious();
    void OnDeleteAndFill();
    void OnEditCopy();

    CWaveformPane *m_pWaveform = nullptr;
    CValueAxisPane *m_pValueAxis = nullptr;
    CSampleAxisPane *m_pSampleAxis = nullptr;
    platform::CSliderCtrl *m_pSlider = nullptr;
    common::CSampleRangeBar *m_pRangeBar = nullptr;
    platform::CComboBox *m_pChooser = nullptr;
    platform::BOOL m_bLaidOut = platform::FALSE;
    int m_nVisibleSpan = 0;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayOut();
    void PlaceControls();
    // The selected numeric section, or null.
    CGcdData *Section() const;
    void FillChooser();
    void OnChooserChange();
    void RedrawPanes();
    // A zoomed window of samples shown, its span kept for the slider.
    void ShowSamples(CDstDoc &doc, int first, int last);
    // Next or Previous: the chosen column moved by step (given the column and the count).
    void StepColumn(int (*step)(int column, int columns));
    void OnUpdateZoomInVert(platform::CCmdUI *pUI);
    void OnUpdateZoomOutVert(platform::CCmdUI *pUI);
    void OnUpdateColumns(platform::CCmdUI *pUI);
    void OnUpdateDeleteAndFill(platform::CCmdUI *pUI);
    void OnUpdateEditCopy(platform::CCmdUI *pUI);
};

} // namespace stavlo
