// A Stavlo document window: the section tree on the left, the table or plot of the selected
// section on the right, shown maximised when it first opens.
#pragma once

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"

namespace stavlo {

class CRListView;

class CChildFrame : public platform::CMDIChildWnd
{
public:
    CChildFrame();
    platform::BOOL OnCreateClient(platform::CCreateContext *pContext) override;
    void ActivateFrame(int nCmdShow = -1) override;

    // The right pane while it is the table, else null.
    CRListView *GetListPane() const;

    platform::CSplitterWnd m_wndSplitter;
    platform::BOOL m_bFirstActivation = platform::TRUE;

private:
    void OnListStyle(platform::UINT id);
    void OnUpdateListStyle(platform::CCmdUI *pUI);
    void OnUpdateArrange(platform::CCmdUI *pUI);
    void OnArrange();
    void OnSortByName() {}
    void OnUpdateSortByName(platform::CCmdUI *pUI);
};

} // namespace stavlo
