// The mapping editor's dialogs.
#include "strideko/app/CMappingDialogs.h"

#include "strideko/app/CStridekoApp.h"
#include "strideko/app/MappingRules.h"
#include "strideko/app/Resource.h"

#include "strideko/CMappingSet.h"

#include "common/ListHelpers.h"
#include "common/PathParts.h"
#include "platform/ui/AfxImages.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMenuButton.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace strideko {

using namespace platform;

namespace {
// The filter pairs are separated by "|" and the list ends with "||".
const char *const kIniFilter = "INI Files (*.ini)|*.ini|All Files (*.*)|*.*||";

// The application object is used without a check.
const CMappingSet &Mappings()
{
    return StridekoApp()->GetMappings();
}
} // namespace

// --- XLS Variable ---------------------------------------------------------------------------

CXlsVariableDlg::CXlsVariableDlg(QWidget *pParent)
    : CDialog(IDD_XLS_VARIABLE, pParent), m_pCombo(new CComboBox(CBS_DROPDOWN | CBS_SORT))
{
    // The combo box is a sorted drop-down, so a name not on the known list can still be typed. The
    // known names are copied once, when the application exists.
    setWindowTitle("XLS Variable");
    SetTemplateSize(200, 70);
    AddControl(new QLabel("Variable Name"), IDC_STATIC, 7, 9, 60, 9);
    AddControl(m_pCombo, IDC_XLS_NAME, 70, 7, 123, 100);
    AddControl(new QLabel("Conversion Factor"), IDC_STATIC, 7, 29, 62, 9);
    AddControl(new QLineEdit, IDC_XLS_FACTOR, 70, 27, 60, 13);
    AddOkCancelButtons(43, 50, 107, 50);
    if (const CStridekoApp *app = StridekoApp())
        m_arKnownNames = app->GetKnownNames().GetNames();
}

// m_strName and m_fFactor must be set by the caller before DoModal. The names are bytes in
// Windows-1252 and are converted for display.
BOOL CXlsVariableDlg::OnInitDialog()
{
    for (const std::string &name : m_arKnownNames)
        m_pCombo->AddString(FromWindows1252(name));
    m_pCombo->SetWindowText(FromWindows1252(m_strName));
    SetDlgItemFloat(IDC_XLS_FACTOR, m_fFactor);
    return TRUE;
}

// A factor that does not read as a number keeps the dialog open. The name is checked in trimmed
// form but stored as typed.
void CXlsVariableDlg::OnOK()
{
    float factor = 0.0f;
    if (!GetDlgItemFloat(IDC_XLS_FACTOR, factor))
        return;
    const std::string name = ToWindows1252(m_pCombo->GetWindowText());
    // A name of blanks alone would be saved as nothing and read back as the factor.
    if (platform::trimSpace(name).empty()) {
        AfxMessageBox("Please enter a variable name", MB_OK);
        GotoDlgCtrl(m_pCombo);
        return;
    }
    m_strName = name;
    m_fFactor = factor;
    CDialog::OnOK();
}

// --- Data Variable --------------------------------------------------------------------------

CDataVariableDlg::CDataVariableDlg(const CMappingSet &set, int index, QWidget *pParent)
    : CDialog(IDD_DATA_VARIABLE, pParent), m_pList(new CListCtrl), m_set(set), m_nIndex(index)
{
    // The caller fills the public m_mapping before DoModal and reads it back after OK. The set and
    // index let CheckDataVariable compare against the other mappings.
    setWindowTitle("XLS to GCD - Data Variable");
    SetTemplateSize(230, 190);
    AddControl(new QLabel("GCD Variable"), IDC_STATIC, 7, 9, 55, 9);
    AddControl(new QLineEdit, IDC_GCD_NAME, 65, 7, 158, 13);
    AddControl(new QLabel("Points"), IDC_STATIC, 7, 27, 55, 9);
    AddControl(new QLineEdit, IDC_POINTS, 65, 25, 50, 13);
    AddControl(new QLabel("Dimensions"), IDC_STATIC, 7, 45, 55, 9);
    AddControl(new QLineEdit, IDC_DIMENSIONS, 65, 43, 100, 13);
    auto *change = AddControl(new QPushButton("Change"), IDC_DIMENSIONS_CHANGE, 173, 42, 50, 14);
    AddControl(new QLabel("XLS Variables"), IDC_STATIC, 7, 63, 55, 9);
    AddControl(m_pList, IDC_XLS_VARIABLES, 65, 61, 158, 100);
    AddOkCancelButtons(58, 169, 122, 169);
    QObject::connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    QObject::connect(m_pList, &CListCtrl::dblClk, this, [this](int, int) { OnVariableDblClk(); });
}

// Points and the GCD name are set only here; Refresh shows the dimensions and the columns.
BOOL CDataVariableDlg::OnInitDialog()
{
    m_pList->SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->InsertColumn(0, "XLS Variable");
    m_pList->InsertColumn(1, "Factor");
    SetDlgItemInt(IDC_POINTS, m_mapping.GetPoints());
    SetDlgItemText(IDC_GCD_NAME, FromWindows1252(m_mapping.GetGcdName()));
    Refresh();
    return TRUE;
}

// Rebuilds the list from m_mapping, so list row j is column j. Factors are shown with 3 decimals,
// while the mapping keeps its full text.
void CDataVariableDlg::Refresh()
{
    SetDlgItemText(IDC_DIMENSIONS, QString::fromStdString(FormatDimensionText(m_mapping)));
    m_pList->DeleteAllItems();
    for (int j = 0; j < m_mapping.GetVariableCount(); ++j) {
        const int row = m_pList->InsertItem(j, FromWindows1252(m_mapping.GetXlsName(j)));
        m_pList->SetItemText(
            row, 1, QString::fromStdString(platform::formatFixed(m_mapping.GetFactor(j), 3)));
    }
    common::AutoSizeColumns(*m_pList, 1, 0);
}

// A dimensions text that cannot be parsed leaves the mapping unchanged and puts the focus back on
// that field. Otherwise the list is rebuilt, including any new XLSVariable columns.
void CDataVariableDlg::OnChange()
{
    const DimensionText parsed = ParseDimensionText(ToWindows1252(GetDlgItemText(IDC_DIMENSIONS)));
    if (!parsed.message.empty()) {
        AfxMessageBox(QString::fromStdString(parsed.message), MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_DIMENSIONS));
        return;
    }
    m_mapping.SetDimensions(static_cast<int>(parsed.dimensions.size()), parsed.dimensions);
    Refresh();
}

void CDataVariableDlg::OnVariableDblClk()
{
    // Takes the first selected row; the list allows single selection only.
    const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_mapping.GetVariableCount())
        return;
    CXlsVariableDlg dialog(this);
    dialog.m_strName = m_mapping.GetXlsName(row);
    dialog.m_fFactor = m_mapping.GetFactor(row);
    if (dialog.DoModal() != IDOK)
        return;
    // The row is re-read from the mapping after the change, so it shows what was stored, with the
    // factor at 3 decimals.
    m_mapping.SetXlsName(row, dialog.m_strName);
    m_mapping.SetFactor(row, dialog.m_fFactor);
    m_pList->SetItemText(row, 0, FromWindows1252(m_mapping.GetXlsName(row)));
    m_pList->SetItemText(
        row, 1, QString::fromStdString(platform::formatFixed(m_mapping.GetFactor(row), 3)));
}

// Points must read as an integer, or the dialog stays open. When there is no message, or the
// message is about a row, the checked name and points are applied to the mapping before the
// message is shown. The dialog closes only when there is no message at all.
void CDataVariableDlg::OnOK()
{
    int points = 0;
    if (!GetDlgItemInt(IDC_POINTS, points))
        return;
    const DataVariableCheck check = CheckDataVariable(ToWindows1252(GetDlgItemText(IDC_GCD_NAME)),
                                                      points, m_mapping, m_set, m_nIndex);
    if (check.message.empty() || check.row >= 0) {
        m_mapping.SetPoints(points);
        m_mapping.SetGcdName(check.name);
    }
    if (!check.message.empty()) {
        AfxMessageBox(FromWindows1252(check.message), MB_OK);
        if (check.row >= 0) {
            m_pList->SetItemState(check.row, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
            m_pList->EnsureVisible(check.row);
            GotoDlgCtrl(m_pList);
        } else {
            // check.points tells whether the Points field or the name field gets the focus.
            GotoDlgCtrl(GetDlgItem(check.points ? IDC_POINTS : IDC_GCD_NAME));
        }
        return;
    }
    CDialog::OnOK();
}

// --- Configuration --------------------------------------------------------------------------

CConfigurationDlg::CConfigurationDlg(QWidget *pParent)
    : CDialog(IDD_CONFIGURATION, pParent ? pParent : AfxGetMainWnd()), m_pEdit(new CMenuButton),
      m_pList(new CListCtrl)
{
    setWindowTitle("XLS To GCD Conversion");
    SetTemplateSize(280, 200);
    AddControl(new QLabel("Conversion File"), IDC_STATIC, 7, 9, 60, 9);
    auto *path = AddControl(new QLineEdit, IDC_CONFIG_PATH, 68, 7, 150, 13);
    path->setReadOnly(true);
    auto *browse = AddControl(new QPushButton("Browse"), IDC_CONFIG_BROWSE, 223, 6, 50, 14);
    AddControl(m_pList, IDC_CONFIG_LIST, 7, 26, 266, 145);
    m_pEdit->setText("Edit");
    AddControl(m_pEdit, IDC_CONFIG_EDIT, 7, 178, 50, 14);
    auto *close = AddControl(new QPushButton("Close"), IDOK, 223, 178, 50, 14);
    QObject::connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    QObject::connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEditButton(); });
    QObject::connect(close, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(m_pList, &CListCtrl::dblClk, this, [this](int row, int) {
        if (row >= 0)
            Edit(static_cast<int>(m_pList->GetItemData(row)));
    });
    QObject::connect(m_pList, &CListCtrl::headerClicked, this,
                     [this](int column) { OnHeaderClick(column); });
    m_sortImages.Create(AfxLoadBitmap(IDB_SORTMARKS), 11, QColor(255, 0, 255));
}

// When the ascending entry is missing, the stored sort column (1 when that is missing too) stands
// in for the direction. SortSettingFromProfile turns the two numbers into a column and a
// direction.
BOOL CConfigurationDlg::OnInitDialog()
{
    CStridekoApp *app = StridekoApp();
    const int direction =
        app->GetProfileInt(kSectionSettings, kEntryConfigSortAscending,
                           app->GetProfileInt(kSectionSettings, kEntryConfigSort, 1));
    const SortSetting sort = SortSettingFromProfile(
        app->GetProfileInt(kSectionSettings, kEntryConfigSort, 0), direction);
    m_nSortColumn = sort.column;
    m_bAscending = sort.ascending;
    SetDlgItemText(IDC_CONFIG_PATH, QString::fromStdString(Mappings().GetPath()));
    m_pList->SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT);
    m_pList->SetMultipleSelection(true);
    m_pList->InsertColumn(0, "GCD Variable");
    m_pList->InsertColumn(1, "SKXLS Variable");
    m_pList->SetHeaderImageList(&m_sortImages);
    ShowSortMarks();
    // With -1, the first row is selected.
    Fill(-1);
    return TRUE;
}

// Image 0 marks ascending, 1 descending, and 2 the column not sorted by.
void CConfigurationDlg::ShowSortMarks()
{
    for (int col = 0; col < 2; ++col)
        m_pList->SetHeaderImage(col, col == m_nSortColumn ? (m_bAscending ? 0 : 1) : 2);
}

// Clicking the sorted column flips its direction, and a new column starts ascending. Both values
// are written to the profile at once.
void CConfigurationDlg::OnHeaderClick(int column)
{
    if (column != 0 && column != 1)
        return;
    if (column == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_nSortColumn = column;
        m_bAscending = true;
    }
    CStridekoApp *app = StridekoApp();
    app->WriteProfileInt(kSectionSettings, kEntryConfigSort, m_nSortColumn);
    app->WriteProfileInt(kSectionSettings, kEntryConfigSortAscending, m_bAscending ? 1 : 0);
    ShowSortMarks();
    // The mapping selected stays selected in its new place.
    const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
    Fill(row >= 0 ? static_cast<int>(m_pList->GetItemData(row)) : -1);
}

// Rows follow SortedMappingIndexes. Each row keeps its mapping index as item data, so selecting,
// editing and deleting map back to the set whatever the order. The second column shows only the
// first column's XLS name. The row of index is selected, or the first row when index is not found.
void CConfigurationDlg::Fill(int index)
{
    const CMappingSet &set = Mappings();
    m_pList->DeleteAllItems();
    int selected = -1;
    const std::vector<int> order = SortedMappingIndexes(set, m_nSortColumn, m_bAscending);
    for (int i : order) {
        const CVariableMapping *mapping = set.GetAt(i);
        const int row =
            m_pList->InsertItem(m_pList->GetItemCount(), FromWindows1252(mapping->GetGcdName()));
        m_pList->SetItemData(row, static_cast<quintptr>(i));
        m_pList->SetItemText(row, 1, FromWindows1252(mapping->GetXlsName(0)));
        if (i == index)
            selected = row;
    }
    if (selected < 0 && m_pList->GetItemCount() > 0)
        selected = 0;
    if (selected >= 0) {
        m_pList->SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_pList->EnsureVisible(selected);
    }
    common::AutoSizeColumns(*m_pList, 2, 0);
}

// The dialog opens in the last folder used. LoadMappingFile replaces the set, and the file's drive
// and folder are remembered for the next Browse.
void CConfigurationDlg::OnBrowse()
{
    CStridekoApp *app = StridekoApp();
    CFileDialog dialog(TRUE, QString(), QString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kIniFilter,
                       this);
    dialog.m_ofn.lpstrInitialDir = app->GetProfileString(kSectionSettings, kEntryMappingFolder);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName().toStdString();
    app->LoadMappingFile(path);
    SetDlgItemText(IDC_CONFIG_PATH, QString::fromStdString(path));
    app->WriteProfileString(
        kSectionSettings, kEntryMappingFolder,
        QString::fromStdString(common::SplitPathDrive(path) + common::SplitPathDir(path)));
    Fill(-1);
}

void CConfigurationDlg::OnEditButton()
{
    // Any other result, such as a dismissed menu, does nothing.
    switch (m_pEdit->TrackMenu(IDR_MAPPING_EDIT)) {
    case ID_MAPPING_ADD:
        OnAdd();
        break;
    case ID_MAPPING_DELETE:
        OnDelete();
        break;
    default:
        break;
    }
}

void CConfigurationDlg::OnAdd()
{
    Edit(-1);
}

// An index of -1 edits a new default one-column mapping named "NewVariable". An existing mapping
// is copied, so Cancel leaves the set unchanged. After OK the mapping is added or replaced, and
// its index selects its row. An index with no mapping opens nothing.
void CConfigurationDlg::Edit(int index)
{
    const CMappingSet &set = Mappings();
    CDataVariableDlg dialog(set, index, this);
    if (index >= 0) {
        const CVariableMapping *mapping = set.GetAt(index);
        if (!mapping)
            return;
        dialog.m_mapping.CopyFrom(*mapping);
    } else {
        dialog.m_mapping.SetXlsName(0, "NewVariable");
    }
    if (dialog.DoModal() != IDOK)
        return;
    if (index < 0)
        index = StridekoApp()->AddMapping(dialog.m_mapping);
    else
        StridekoApp()->ReplaceMapping(index, dialog.m_mapping);
    Fill(index);
}

// Selected rows are turned into mapping indexes and sorted. They are removed from the highest
// down, so each removal leaves the lower indexes still waiting pointing at the right mappings.
// Only Yes deletes; No and Cancel both stop.
void CConfigurationDlg::OnDelete()
{
    std::vector<int> rows;
    common::GetSelectedItems(*m_pList, rows);
    std::vector<int> indexes;
    for (int row : rows)
        indexes.push_back(static_cast<int>(m_pList->GetItemData(row)));
    std::sort(indexes.begin(), indexes.end());
    if (indexes.empty())
        return;
    if (AfxMessageBox("You are going to delete one or more variables. Are you sure you want to "
                      "continue?",
                      MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        StridekoApp()->RemoveMapping(*it);
    Fill(-1);
}

} // namespace strideko
