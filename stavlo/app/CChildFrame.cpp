// A Stavlo document window.
#include "stavlo/app/CChildFrame.h"

#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/CLeftView.h"
#include "stavlo/app/CRListView.h"
#include "stavlo/app/Resource.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CmdUIToggle.h"

namespace stavlo {

using namespace platform;

// The splitter holds the section tree on the left and the table on the right. Each command id from
// SMALLICON to DETAILS reaches OnListStyle with its own id.
CChildFrame::CChildFrame()
    : CSplitChildFrame(RUNTIME_CLASS(CLeftView), RUNTIME_CLASS(CRListView), true)
{
    OnCommandRange(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, &CChildFrame::OnListStyle);
    OnUpdateCommandUIRange(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, &CChildFrame::OnUpdateListStyle);
    OnCommand(ID_VIEW_LINEUP, &CChildFrame::OnArrange);
    OnUpdateCommandUI(ID_VIEW_LINEUP, &CChildFrame::OnUpdateArrange);
    OnCommand(ID_VIEW_BYNAME, &CChildFrame::OnSortByName);
    OnUpdateCommandUI(ID_VIEW_BYNAME, &CChildFrame::OnUpdateSortByName);
}

CRListView *CChildFrame::GetListPane() const
{
    // The result is null while the right pane holds the plot view, because the dynamic_cast fails.
    return dynamic_cast<CRListView *>(m_wndSplitter.GetPane(0, 1));
}

BOOL CChildFrame::SwitchRightPane(PaneKind kind, CDocument *pDoc)
{
    // The Plot kind gets the plot view; every other kind gets the table.
    const CRuntimeClass *pViewClass =
        kind == PaneKind::Plot ? RUNTIME_CLASS(CDstDataView) : RUNTIME_CLASS(CRListView);
    return m_wndSplitter.SwitchView(0, 1, pViewClass, pDoc, true) ? TRUE : FALSE;
}

bool CChildFrame::HoldsTree(const CView *pView) const
{
    return pView && m_wndSplitter.GetPane(0, 0) == pView;
}

void CChildFrame::OnListStyle(UINT id)
{
    // The command's id itself becomes the table's style, so styles and command ids share values.
    if (CRListView *list = GetListPane())
        list->m_nListStyle = id;
}

void CChildFrame::OnUpdateListStyle(CCmdUI *pUI)
{
    // The item is checked when the stored style equals its id. Without a table, all style items
    // are disabled.
    if (CRListView *list = GetListPane())
        UpdateToggle(pUI, list->m_nListStyle == pUI->m_nID ? TRUE : FALSE);
    else
        pUI->Enable(FALSE);
}

void CChildFrame::OnUpdateArrange(CCmdUI *pUI)
{
    const CRListView *list = GetListPane();
    // Line Up is enabled only while the table shows small or large icons.
    pUI->Enable(
        list && (list->m_nListStyle == ID_VIEW_SMALLICON || list->m_nListStyle == ID_VIEW_LARGEICON)
            ? TRUE
            : FALSE);
}

void CChildFrame::OnArrange() {}

void CChildFrame::OnUpdateSortByName(CCmdUI *pUI)
{
    pUI->Enable(GetListPane() ? TRUE : FALSE);
}

} // namespace stavlo
