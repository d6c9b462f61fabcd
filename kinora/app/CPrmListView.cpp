// The property table of a PRM window.
#include "kinora/app/CPrmListView.h"

#include "kinora/app/CPrmDoc.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/KinoraLists.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

CPrmListView::CPrmListView()
{
    CListCtrl &list = GetListCtrl();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EnableStandardPrinting();
}

void CPrmListView::ShowRows(const char *heading, const std::vector<std::vector<std::string>> &rows)
{
    SetListColumns(GetListCtrl(), {heading, "Value"});
    // m_nColumns mirrors the column count just set: two here, and zero while OnUpdate has the
    // table cleared.
    m_nColumns = 2;
    FillListRows(GetListCtrl(), rows);
}

void CPrmListView::OnUpdate(CView *, long lHint, CObject *)
{
    CPrmDoc *doc = DocumentOf<CPrmDoc>(*this);
    // Hints without RefreshPane leave the table as it is.
    if (!doc || !HasHint(lHint, RefreshPane))
        return;
    CWaitCursor wait;
    // The columns are removed before the index is checked, so a selection that is out of range
    // leaves an empty table behind the message box.
    SetListColumns(GetListCtrl(), {});
    m_nColumns = 0;
    const CParFile &file = doc->GetParFile();
    const int index = doc->GetSelIndex();
    // The index counts groups when a group is selected and parameters otherwise. The document's
    // start value of -1 fails either range check.
    if (doc->IsGroupSelected()) {
        if (index < 0 || std::size_t(index) >= file.GetGroups().size()) {
            AfxMessageBox("Could not find the selected group", MB_OK);
            return;
        }
        ShowRows("Group Property", GroupPropertyRows(*file.GetGroups()[std::size_t(index)]));
        return;
    }
    if (index < 0 || std::size_t(index) >= file.GetParams().size()) {
        AfxMessageBox("Could not find the selected parameter", MB_OK);
        return;
    }
    ShowRows("Parameter Property", ParamPropertyRows(*file.GetParams()[std::size_t(index)]));
}

} // namespace kinora
