// The Edit Numeric Section dialog.
#include "stavlo/app/CEditNumericDlg.h"

#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/ClipboardGrid.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionDialogParts.h"
#include "stavlo/app/SectionRules.h"

#include "common/CEditableListCtrl.h"
#include "common/ListHelpers.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

#include <QLineEdit>

#include <algorithm>

namespace stavlo {

using namespace platform;

// The section name is shown read-only. The grid and its Add, Delete, Paste and Help buttons are
// built by AddRowListForm, and the grid is kept in m_listData for the handlers below.
CEditNumericDlg::CEditNumericDlg() : CDialog(IDD_EDIT_NUMERIC, AfxGetMainWnd())
{
    setWindowTitle("Edit Numeric Section");
    SetTemplateSize(330, 220);
    AddLabelledEdit(*this, "Section Name", IDC_EDIT_TITLE, 7, 60, 70, 180, 7)->setReadOnly(true);
    m_listData = AddRowListForm(*this, {"Data", 60, IDC_EDIT_DATA, 7, 39, 253, 174, 0, FALSE, 273,
                                        IDC_EDIT_ADD, IDC_EDIT_DELETE, IDC_EDIT_PASTE, 49,
                                        IDC_EDIT_HELP, 199});
}

BOOL CEditNumericDlg::OnInitDialog()
{
    // m_pSection must be set before the dialog runs. Without it the dialog returns FALSE at once
    // and fills nothing.
    if (!m_pSection)
        return FALSE;
    SetDlgItemText(IDC_EDIT_TITLE, m_strTitle);
    // Editing and pasting address 1..m_nColumns value columns (GetValuesPerRow). The headers come
    // from GetColumnCount and are doubled with "Avg Data" headers when the section IsAverage.
    m_nColumns = m_pSection->GetValuesPerRow();
    const int shown = m_pSection->GetColumnCount();
    // Headers are inserted only while the grid has none, so a second OnInitDialog on the same
    // dialog does not add them again.
    if (m_listData->GetColumnCount() == 0) {
        m_listData->InsertColumn(0, "Sample", LVCFMT_LEFT, 50);
        int col = 1;
        for (int c = 1; c <= shown; ++c)
            m_listData->InsertColumn(col++, QString::fromStdString(formatv("Data %d", c)),
                                     LVCFMT_LEFT, 200);
        if (m_pSection->IsAverage())
            for (int c = 1; c <= shown; ++c)
                m_listData->InsertColumn(col++, QString::fromStdString(formatv("Avg Data %d", c)),
                                         LVCFMT_LEFT, 200);
    }
    FillGrid();
    return TRUE;
}

void CEditNumericDlg::ShowValue(int row, int column)
{
    // List column 0 holds the sample number, so value column c is list column c + 1. The value is
    // shown with six decimals.
    m_listData->SetItemText(
        row, column + 1, QString::fromStdString(formatFixed(m_pSection->GetValue(row, column), 6)));
}

void CEditNumericDlg::FillGrid()
{
    m_listData->SetRedraw(FALSE);
    m_listData->DeleteAllItems();
    for (int r = 0; r < m_pSection->GetRows(); ++r) {
        m_listData->InsertItem(r, QString::fromStdString(formatInt(r + 1)));
        for (int c = 0; c < m_nColumns; ++c)
            ShowValue(r, c);
    }
    m_listData->SetRedraw(TRUE);
    SizeColumns();
    // m_nSelectRow is used once and then reset to -1, so later refills keep the user's selection.
    // An index outside the grid is ignored.
    if (m_nSelectRow >= 0 && m_nSelectRow < m_listData->GetItemCount()) {
        m_listData->SetItemState(m_nSelectRow, LVIS_SELECTED | LVIS_FOCUSED,
                                 LVIS_SELECTED | LVIS_FOCUSED);
        m_listData->EnsureVisible(m_nSelectRow);
        m_nSelectRow = -1;
    }
}

void CEditNumericDlg::SizeColumns()
{
    common::AutoSizeColumns(*m_listData, m_listData->GetColumnCount());
}

void CEditNumericDlg::AfterChange()
{
    m_bChanged = TRUE;
    // Changes are already in the section and cannot be undone here, so Cancel is hidden after the
    // first change.
    GetDlgItem(IDCANCEL)->setVisible(false);
    m_pSection->CalcRanges();
    // The views are told to reload only when the document shows plots.
    if (m_pDoc && m_pDoc->GetPlots()) {
        m_pDoc->NotifyViews(HintData);
    }
}

void CEditNumericDlg::OnEndEdit(int row, int column, const QString *text)
{
    // Column 0 (sample number) is not editable. Data columns 1..m_nColumns map to value column -
    // 1, and rows past the section's end are ignored.
    if (column < 1 || column > m_nColumns || row < 0 || row >= m_pSection->GetRows())
        return;
    const auto entry = EditedEntry(
        text, [](std::string_view typed) { return IsNumericEntry(typed, false); }, nullptr);
    // A cancelled edit, or text that IsNumericEntry rejects, leaves the section unchanged.
    if (!entry)
        return;
    m_pSection->SetValue(row, column - 1, *entry);
    // The cell shows the value as the section holds it.
    ShowValue(row, column - 1);
    AfterChange();
}

void CEditNumericDlg::OnAdd()
{
    CWaitCursor wait;
    const int selected = m_listData->GetNextItem(-1, LVNI_SELECTED);
    // The new zero row goes before the first selected row, or is appended when none is selected.
    // With rows 0..4 and row 2 selected, the new row takes index 2 and the old rows 2..4 become
    // 3..5.
    const int row = selected >= 0 ? selected : m_listData->GetItemCount();
    if (!m_pSection->InsertRow(row, 0.0f)) {
        // When InsertRow fails, nothing else changes: no refill, no change flag.
        AfxMessageBox(kMsgNoMemory, MB_OK);
        return;
    }
    // Sample numbers moved: the samples selected for Delete and Fill no longer name theirs.
    if (m_pDoc)
        m_pDoc->ClearSelection();
    // FillGrid selects and scrolls to the inserted row.
    m_nSelectRow = row;
    FillGrid();
    AfterChange();
}

void CEditNumericDlg::OnDelete()
{
    std::vector<int> rows;
    for (int row = m_listData->GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listData->GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    // Deleting every row is refused, so the section keeps at least one.
    if (!rows.empty() && static_cast<int>(rows.size()) == m_listData->GetItemCount()) {
        AfxMessageBox(kMsgDeleteAllFrames, MB_OK);
        return;
    }
    if (rows.empty()) {
        AfxMessageBox(kMsgDeleteNone, MB_OK);
        return;
    }
    CWaitCursor wait;
    // Rows are deleted from the highest index down, so each deletion leaves the lower indices
    // still valid. For selected rows 1 and 3, row 3 goes first; in ascending order, deleting row 1
    // would shift the old row 4 into index 3 and delete it instead.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        m_pSection->DeleteRow(row);
    if (m_pDoc)
        m_pDoc->ClearSelection();
    FillGrid();
    AfterChange();
}

void CEditNumericDlg::OnPaste()
{
    const PastedCells grid = PastedGrid();
    if (!grid)
        return;
    // A paste must cover the whole section exactly: the same number of rows and m_nColumns
    // columns. Nothing is written otherwise.
    if (grid.rows != m_pSection->GetRows() || grid.columns != m_nColumns) {
        AfxMessageBox(kMsgGridSize, MB_OK);
        return;
    }
    m_listData->SetRedraw(FALSE);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            m_pSection->SetValue(r, c, grid.cell(r, c));
            ShowValue(r, c);
        }
    m_listData->SetRedraw(TRUE);
    SizeColumns();
    AfterChange();
}

void CEditNumericDlg::OnOK()
{
    // IDOK is returned only after a change, so the caller can tell whether the section was
    // modified.
    EndDialog(m_bChanged ? IDOK : IDCANCEL);
}

void CEditNumericDlg::OnCancel()
{
    // After a change the section already holds it: only OK closes, so that the document is
    // marked modified (Escape and the close box do nothing).
    if (!m_bChanged)
        EndDialog(IDCANCEL);
}

} // namespace stavlo
