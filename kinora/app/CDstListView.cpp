// The tables of a DST/GCD window.
#include "kinora/app/CDstListView.h"

#include "kinora/app/CDstDoc.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/KinoraLists.h"
#include "kinora/app/ViewHints.h"

#include "common/ClipboardRows.h"
#include "common/ListHelpers.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

namespace kinora {

using namespace platform;

CDstListView::CDstListView()
{
    OnCommand(ID_EDIT_COPY, &CDstListView::OnEditCopy);
}

// A numeric section shows its values. A text section shows its lines. With no section, the file
// being selected, the table lists the file's sections.
void CDstListView::Refill()
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    if (!doc)
        return;
    const CGcdData *section = doc->GetSelectedSection();
    if (section && !section->IsText()) {
        ShowNumericSection();
        return;
    }
    ShowTable(section ? TextSectionTable(*section) : SectionListTable(doc->GetGcd()), true);
}

void CDstListView::ShowNumericSection()
{
    const CGcdData &section = *DocumentOf<CDstDoc>(*this)->GetSelectedSection();
    const std::vector<std::string> headings = NumericHeadings(section);
    // The columns are cleared first so the previous table does not stay on screen behind the
    // message.
    if (int(headings.size()) > kMaxTableColumns) {
        // A title whose dimensions multiply to more columns than a table can show.
        SetColumns({});
        AfxMessageBox(QString::fromStdString(platform::formatv(
                          "This section has %d columns: too many to show as a table (at most %d)",
                          int(headings.size()), kMaxTableColumns)),
                      MB_OK);
        return;
    }
    // A negative row count is taken as zero, giving headings over an empty table.
    const int rows = std::max(section.GetRowCount(), 0);
    ListTable table{headings, std::vector<std::vector<std::string>>(std::size_t(rows))};
    for (int r = 0; r < rows; ++r)
        table.rows[std::size_t(r)] = NumericRow(section, r);
    ShowTable(table, true);
}

void CDstListView::OnEditCopy()
{
    CDstDoc *doc = DocumentOf<CDstDoc>(*this);
    if (!doc)
        return;
    CWaitCursor wait;
    // The cell count comes from the selected section, which is null while the section list is
    // shown. The wait cursor lasts for the whole copy.
    common::CopyListRows(GetListCtrl(), CopiedCellCount(doc->GetSelectedSection()));
}

} // namespace kinora
