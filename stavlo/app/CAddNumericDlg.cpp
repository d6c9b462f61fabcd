// The Add Numeric Section dialog.
#include "stavlo/app/CAddNumericDlg.h"

#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionDialogParts.h"
#include "stavlo/app/SectionRules.h"

#include "common/CEditableListCtrl.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

#include <QCheckBox>

namespace stavlo {

using namespace platform;

namespace {
// The Add button is hidden once the dimension list holds this many rows (see UpdateButtons).
constexpr int kMaxDimensionRows = 100;

// The field a refusal of the new section's checks is about.
int RefusedField(const std::string &message)
{
    // The refusal is matched by its exact text against the name messages first, then the files and
    // dimension messages. Any other text falls through to the samples field.
    for (const char *name : {kMsgNameEmpty, kMsgNameDash, kMsgNameBlank, kMsgNameExists})
        if (message == name)
            return IDC_NUM_NAME;
    if (message == kMsgFilesZero || message == kMsgFilesTooMany)
        return IDC_NUM_FILES;
    if (message == kMsgDimension)
        return IDC_NUM_DIMS;
    return IDC_NUM_SAMPLES; // no samples, or too many values for the samples given
}
} // namespace

CAddNumericDlg::CAddNumericDlg() : CSectionDlg(IDD_ADD_NUMERIC, "Add Numeric Section", 262, 186)
{
    AddLabelledEdit(*this, "Section Name", IDC_NUM_NAME, 7, 60, 70, 120, 7);
    AddControl(new QCheckBox("Average Data"), IDC_NUM_AVERAGE, 7, 27, 70, 10);
    AddLabelledEdit(*this, "Files in Average", IDC_NUM_FILES, 80, 60, 145, 45, 26);
    AddLabelledEdit(*this, "Number of Samples", IDC_NUM_SAMPLES, 7, 70, 80, 45, 45);
    // m_listDims keeps the list control AddRowListForm builds. Every row operation below goes
    // through it.
    m_listDims = AddRowListForm(*this, {"Dimension List", 70, IDC_NUM_DIMS, 7, 77, 183, 100,
                                        LVS_EX_TRACKSELECT, TRUE, 205, IDC_NUM_ADD, IDC_NUM_DELETE,
                                        0, 77, IDC_NUM_HELP, 163});
}

BOOL CAddNumericDlg::OnInitDialog()
{
    // The fields start from the members, so values set on the object before DoModal are what the
    // user sees. The samples count starts at 51.
    SetDlgItemText(IDC_NUM_NAME, m_strName);
    CheckDlgButton(IDC_NUM_AVERAGE, m_bAverage ? 1 : 0);
    SetDlgItemInt(IDC_NUM_FILES, m_nFilesInAverage);
    SetDlgItemInt(IDC_NUM_SAMPLES, m_nSamples);
    // The column is inserted only while the list has none, so a second initialisation does not add
    // a duplicate column.
    if (m_listDims->GetColumnCount() == 0)
        m_listDims->InsertColumn(0, "Dimensions", LVCFMT_LEFT, 200);
    UpdateButtons();
    return TRUE;
}

void CAddNumericDlg::UpdateButtons()
{
    const int rows = m_listDims->GetItemCount();
    // Example: with 100 rows, Add is hidden. With 0 rows, Delete is hidden.
    GetDlgItem(IDC_NUM_ADD)->setVisible(rows < kMaxDimensionRows);
    GetDlgItem(IDC_NUM_DELETE)->setVisible(rows >= 1);
}

void CAddNumericDlg::OnAdd()
{
    // Each new row is appended at the end with the text "2".
    m_listDims->InsertItem(m_listDims->GetItemCount(), "2");
    UpdateButtons();
}

void CAddNumericDlg::OnDelete()
{
    // Rows are walked from the last to the first, so removing a row never shifts the index of a
    // row still to be checked.
    for (int row = m_listDims->GetItemCount() - 1; row >= 0; --row)
        if (m_listDims->GetItemState(row, LVIS_SELECTED))
            m_listDims->DeleteItem(row);
    UpdateButtons();
}

void CAddNumericDlg::OnEndEdit(int row, int column, const QString *text)
{
    // Only column 0 of a row that exists is accepted; any other edit is ignored.
    if (column != 0 || row < 0 || row >= m_listDims->GetItemCount())
        return;
    // The typed text is kept only when DimensionEntry reads it as a dimension. When no entry comes
    // back, the row keeps its old text.
    const auto entry = EditedEntry(
        text, [](std::string_view typed) { return DimensionEntry(typed).has_value(); },
        kMsgDimension);
    if (!entry)
        return;
    m_listDims->SetItemText(row, 0, FromWindows1252(*entry));
}

void CAddNumericDlg::OnOK()
{
    UINT files = 0;
    UINT samples = 0;
    // If either number fails to read, OnOK returns with the dialog open and no member changed.
    if (!GetDlgItemUInt(IDC_NUM_FILES, files) || !GetDlgItemUInt(IDC_NUM_SAMPLES, samples))
        return;
    // The counts are stored before the checks run, so after a refusal the members already hold
    // what was typed.
    m_nFilesInAverage = files;
    m_nSamples = samples;
    m_bAverage = IsDlgButtonChecked(IDC_NUM_AVERAGE) ? TRUE : FALSE;
    NewNumericFields fields;
    fields.name = ToWindows1252(GetDlgItemText(IDC_NUM_NAME));
    fields.average = m_bAverage != FALSE;
    fields.filesInAverage = files;
    fields.samples = samples;
    for (int row = 0; row < m_listDims->GetItemCount(); ++row)
        fields.dims.push_back(platform::atoi(ToWindows1252(m_listDims->GetItemText(row, 0))));
    const std::string message = CheckNewNumeric(CheckedFile(), fields);
    // The name is taken back from fields after CheckNewNumeric, which may have changed it, before
    // the refusal is handled.
    m_strName = FromWindows1252(fields.name);
    if (ShowRefusal(message, RefusedField(message)))
        return;
    // m_arDims is rebuilt only once the checks pass. Each dimension is narrowed to 16 bits.
    m_arDims.clear();
    for (const int d : fields.dims)
        m_arDims.push_back(static_cast<std::uint16_t>(d));
    // CDstDoc::OnAddNumericSection builds the section from the members set above once this returns
    // IDOK.
    EndDialog(IDOK);
}

} // namespace stavlo
