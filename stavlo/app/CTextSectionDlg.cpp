// The Add or Edit Text Section dialog.
#include "stavlo/app/CTextSectionDlg.h"

#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionDialogParts.h"
#include "stavlo/app/SectionRules.h"

#include "common/CEditableListCtrl.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

namespace stavlo {

using namespace platform;

CTextSectionDlg::CTextSectionDlg() : CSectionDlg(IDD_TEXT_SECTION, "Add Text Section", 262, 180)
{
    AddLabelledEdit(*this, "Section Name", IDC_TEXT_NAME, 7, 60, 70, 120, 7);
    // Builds the name edit and the data list with its Add, Delete, Paste and Help buttons; the
    // returned list is kept for the handlers.
    m_listData = AddRowListForm(*this, {"Data", 60, IDC_TEXT_DATA, 7, 39, 183, 134,
                                        LVS_EX_TRACKSELECT, TRUE, 205, IDC_TEXT_ADD,
                                        IDC_TEXT_DELETE, IDC_TEXT_PASTE, 49, IDC_TEXT_HELP, 159});
}

BOOL CTextSectionDlg::OnInitDialog()
{
    // The column is added only once, so running OnInitDialog again does not add a second Data
    // column.
    if (m_listData->GetColumnCount() == 0)
        m_listData->InsertColumn(0, "Data", LVCFMT_LEFT, 300);
    SetDlgItemText(IDC_TEXT_NAME, m_strName);
    // In edit mode the name cannot change; in add mode the dialog starts marked changed so OK
    // always runs the new-section checks.
    if (m_bEdit) {
        GetDlgItem(IDC_TEXT_NAME)->setEnabled(false);
        setWindowTitle("Edit Text Section");
    } else {
        m_bChanged = TRUE;
    }
    // The list is rebuilt from m_arLines so list rows and vector entries share indices.
    m_listData->DeleteAllItems();
    int row = 0;
    for (const std::string &line : m_arLines)
        m_listData->InsertItem(row++, FromWindows1252(line));
    m_nCount = static_cast<int>(m_arLines.size());
    UpdateDelete();
    return TRUE;
}

void CTextSectionDlg::UpdateDelete()
{
    // Delete is enabled only while more than one line remains.
    GetDlgItem(IDC_TEXT_DELETE)->setEnabled(m_nCount > 1);
}

void CTextSectionDlg::OnAdd()
{
    // The placeholder goes into both m_arLines and the list so their indices stay aligned.
    m_arLines.emplace_back("New Value");
    m_listData->InsertItem(m_listData->GetItemCount(), "New Value");
    m_nCount = static_cast<int>(m_arLines.size());
    UpdateDelete();
    m_bChanged = TRUE;
}

void CTextSectionDlg::OnDelete()
{
    // Rows are walked from the bottom so erasing one leaves the indices of those still to check
    // unchanged; the same index is erased from m_arLines.
    for (int row = m_listData->GetItemCount() - 1; row >= 0; --row)
        if (m_listData->GetItemState(row, LVIS_SELECTED)) {
            m_listData->DeleteItem(row);
            m_arLines.erase(m_arLines.begin() + row);
        }
    m_nCount = static_cast<int>(m_arLines.size());
    UpdateDelete();
    m_bChanged = TRUE;
}

void CTextSectionDlg::OnEndEdit(int row, int column, const QString *text)
{
    // Only the single column and rows backed by a line are handled.
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= m_arLines.size())
        return;
    const auto entry = EditedEntry(text, IsWritableTextLine, kMsgTextLine);
    // No entry comes back when the edit was cancelled or the text failed IsWritableTextLine; the
    // line is then kept.
    if (!entry)
        return;
    m_arLines[static_cast<std::size_t>(row)] = *entry;
    m_listData->SetItemText(row, 0, FromWindows1252(*entry));
    m_bChanged = TRUE;
}

void CTextSectionDlg::OnPaste()
{
    const PastedCells grid = PastedGrid();
    if (!grid)
        return;
    // A paste is all or nothing: more than one column or any unwritable cell refuses it before a
    // line is added.
    if (grid.columns > 1) {
        AfxMessageBox(kMsgMoreThanOneColumn, MB_OK);
        return;
    }
    // Lines the file would not read back (blank, or read as a section title) refuse the paste.
    for (int r = 0; r < grid.rows; ++r)
        if (!IsWritableTextLine(grid.cell(r, 0))) {
            AfxMessageBox(kMsgTextLine, MB_OK);
            return;
        }
    for (int r = 0; r < grid.rows; ++r) {
        const std::string &cell = grid.cell(r, 0);
        m_arLines.push_back(cell);
        m_listData->InsertItem(m_listData->GetItemCount(), FromWindows1252(cell));
    }
    m_nCount = static_cast<int>(m_arLines.size());
    UpdateDelete();
    m_bChanged = TRUE;
}

void CTextSectionDlg::OnOK()
{
    // Nothing changed in edit mode: the lines are dropped and the dialog ends as Cancel, so the
    // caller writes nothing.
    if (!m_bChanged) {
        m_arLines.clear();
        EndDialog(IDCANCEL);
        return;
    }
    std::string message;
    if (!m_bEdit) {
        std::string name = ToWindows1252(GetDlgItemText(IDC_TEXT_NAME));
        // CheckNewTextSection can rewrite the name, which m_strName then takes; its message, or
        // the no-lines message in edit mode, decides whether the dialog closes.
        message = CheckNewTextSection(CheckedFile(), name, m_arLines);
        m_strName = FromWindows1252(name);
    } else if (m_arLines.empty()) {
        message = kMsgNoLines;
    }
    // The focus goes to the data list for the no-lines refusal and to the name field for any
    // other.
    if (ShowRefusal(message, message == kMsgNoLines ? IDC_TEXT_DATA : IDC_TEXT_NAME))
        return;
    EndDialog(IDOK);
}

void CTextSectionDlg::OnCancel()
{
    // Clearing the lines means a cancelled dialog hands back no data.
    m_arLines.clear();
    EndDialog(IDCANCEL);
}

} // namespace stavlo
