// What the tables of the C3D and DST/GCD windows share.
#include "kinora/app/CKinoraListView.h"

#include "kinora/app/ViewHints.h"

#include "common/ListHelpers.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CListCtrl.h"

namespace kinora {

using namespace platform;

CKinoraListView::CKinoraListView()
{
    CListCtrl &list = GetListCtrl();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetMultipleSelection(true);
    OnUpdateCommandUI(ID_EDIT_COPY, &CKinoraListView::OnUpdateEditCopy);
    EnableStandardPrinting();
}

void CKinoraListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
}

void CKinoraListView::OnUpdate(CView *, long lHint, CObject *)
{
    if (!GetDocument() || !HasHint(lHint, RefreshPane))
        return;
    CWaitCursor wait;
    Refill();
}

void CKinoraListView::ShowTable(const ListTable &table, bool fitColumns)
{
    SetColumns(table.headings);
    FillListRows(GetListCtrl(), table.rows);
    if (fitColumns)
        common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

void CKinoraListView::SetColumns(const std::vector<std::string> &headings)
{
    SetListColumns(GetListCtrl(), headings);
    // A new table's rows hold their own texts, until a sample table gives its text callback.
    GetListCtrl().SetTextCallback(nullptr);
    m_nColumns = int(headings.size());
}

void CKinoraListView::OnUpdateEditCopy(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

} // namespace kinora
