// A document window split into two panes side by side: a left pane of fixed starting width
// (the tree) and a right pane that takes the rest. The first activation may open the window
// maximised; later activations keep the size the user gave it.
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
