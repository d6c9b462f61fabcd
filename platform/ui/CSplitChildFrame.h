// A document window split into two panes side by side: a left pane of fixed starting width
// (the tree) and a right pane that takes the rest, showing what is chosen in the tree. The first
// activation may open the window maximised; later activations keep the size the user gave it.
//
// Commands follow what the window shows: while the focus is in the tree (or in no pane), the
// tree keeps the commands it can carry out itself, and every other command goes to the right
// pane, whether the pane was switched by the last choice or kept. With the focus in the right
// pane, that pane has them all.
#pragma once

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"

namespace platform {

struct CRuntimeClass;

class CSplitChildFrame : public CMDIChildWnd
{
public:
    // The left pane's width when the window opens.
    static constexpr int kLeftWidth = 250;

    // Creates the splitter with a view of each class; FALSE (no frame) when either fails.
    BOOL OnCreateClient(CCreateContext *pContext) override;
    void ActivateFrame(int nCmdShow = -1) override;
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;
    // The view that answers command id now (see above); null with no view.
    CView *GetCommandView(UINT id);

    CSplitterWnd m_wndSplitter;
    BOOL m_bFirstActivation = TRUE;

protected:
    CSplitChildFrame(const CRuntimeClass *pLeftClass, const CRuntimeClass *pRightClass,
                     bool maximizeFirst);

private:
    const CRuntimeClass *m_pLeftClass;
    const CRuntimeClass *m_pRightClass;
    bool m_bMaximizeFirst;
};

} // namespace platform
