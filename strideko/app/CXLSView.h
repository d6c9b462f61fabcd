// The window of a spreadsheet document: its header rows, a table of every sample of every
// channel, the channel chooser, the chosen channel's plot and the Invert Data button.
#pragma once

#include "platform/ui/CFormView.h"

class QPushButton;

namespace platform {
class CComboBox;
class CListCtrl;
} // namespace platform

namespace strideko {

class CChannelPlot;
class CXLSDoc;

class CXLSView : public platform::CFormView
{
public:
    CXLSView();

    CXLSDoc *GetDocument() const;
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    void OnChannelChosen();
    void OnSampleDblClk(int row, int col);
    void OnInvertButton();
    void OnShowGcdNames();
    void OnUpdateShowGcdNames(platform::CCmdUI *pUI);

    platform::CComboBox *m_pCombo;
    CChannelPlot *m_pPlot;
    platform::CListCtrl *m_pHeaderList;
    platform::CListCtrl *m_pSampleList;
    QPushButton *m_pInvert;
    bool m_bInitialised = false;
    bool m_bBuilding = false;
    bool m_bBuilt = false;
    int m_nHeaderColumns = 0;

private:
    void BuildColumns();
    void Fill();
};

} // namespace strideko
