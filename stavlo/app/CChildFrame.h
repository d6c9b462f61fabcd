// A Stavlo document window: the section tree on the left, the table or plot of the selected
// section on the right, shown maximised when it first opens.
#pragma once

#include "stavlo/app/SectionRules.h"

#include "platform/ui/CSplitChildFrame.h"

namespace stavlo {

class CRListView;

class CChildFrame : public platform::CSplitChildFrame
{
public:
    CChildFrame();

    // The right pane while it is the table, else null.
    CRListView *GetListPane() const;
    // Puts a view of the kind attached to the document in the right pane, unless the pane
    // already is one; FALSE when the view cannot be made.
    platform::BOOL SwitchRightPane(PaneKind kind, platform::CDocument *pDoc);
    // Whether the view is this window's section tree.
    bool HoldsTree(const platform::CView *pView) const;

private:
    void OnListStyle(platform::UINT id);
    void OnUpdateListStyle(platform::CCmdUI *pUI);
    void OnUpdateArrange(platform::CCmdUI *pUI);
    void OnArrange();
    void OnSortByName() {}
    void OnUpdateSortByName(platform::CCmdUI *pUI);
};

} // namespace stavlo
