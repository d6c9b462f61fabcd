// The Average Files dialog.
#include "gaitsmith/app/CAverageDlg.h"

#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/Resource.h"

#include "common/PathParts.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gaitsmith {

using namespace platform;

// Only the controls and their layout are made here; the values they show (decimals, sides, files)
// are filled in by OnInitDialog.
CAverageDlg::CAverageDlg(CGcdDoc *pDoc, QWidget *pParent)
    : CDialog(IDD_AVERAGE, pParent), m_pDoc(pDoc), m_pList(new CListCtrl)
{
    setWindowTitle("Average Files");
    SetTemplateSize(330, 214);
    AddControl(m_pList, IDC_AVG_FILES, 7, 7, 316, 100);
    auto *remove = AddControl(new QPushButton("Remove"), IDC_AVG_REMOVE, 219, 111, 50, 14);
    auto *add = AddControl(new QPushButton("Add"), IDC_AVG_ADD, 273, 111, 50, 14);
    AddControl(new QGroupBox("Options"), 0, 7, 128, 256, 80);
    AddControl(new QLabel("Places After decimal point"), 0, 15, 142, 100, 10);
    AddControl(new QLineEdit, IDC_AVG_RESOLUTION, 118, 140, 24, 12);
    AddControl(new QCheckBox("Export the REFERENCE Section"), IDC_AVG_REFERENCE, 15, 156, 200, 12);
    AddControl(new QCheckBox("Average Left Side"), IDC_AVG_LEFT, 15, 170, 110, 12);
    AddControl(new QCheckBox("Average Right Side"), IDC_AVG_RIGHT, 130, 170, 110, 12);
    auto *combine = AddControl(new QCheckBox("Combine Left and Right sides in average"),
                               IDC_AVG_COMBINE, 15, 184, 240, 12);
    AddOkCancelButtons(273, 140, 273, 158);
    QObject::connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    QObject::connect(combine, &QCheckBox::clicked, this, [this] { OnCombine(); });
    m_pList->SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    // Several rows can be selected at once, so OnInitDialog can mark every checked file and
    // OnRemove can drop several rows in one go.
    m_pList->SetMultipleSelection(true);
    m_pList->InsertColumn(0, "Files", LVCFMT_LEFT, 1000);
}

// The decimals and the REFERENCE choice come from the application object when there is one,
// otherwise the member defaults stand; the three side choices come from the profile, Left and
// Right defaulting to on and Combine to off.
BOOL CAverageDlg::OnInitDialog()
{
    CWinApp *app = AfxGetApp();
    if (CGaitsmithApp *gaitsmith = GaitsmithApp()) {
        m_nResolution = gaitsmith->m_nResolution;
        m_bReference = gaitsmith->m_bReference;
    }
    m_bLeft = app->GetProfileInt(kSectionDlgAverage, "Left", 1) ? TRUE : FALSE;
    m_bRight = app->GetProfileInt(kSectionDlgAverage, "Right", 1) ? TRUE : FALSE;
    m_bCombine = app->GetProfileInt(kSectionDlgAverage, "Combine", 0) ? TRUE : FALSE;
    // Both the path list and the rows are emptied first, so running this again does not list a
    // file twice.
    m_arFiles.clear();
    m_pList->DeleteAllItems();
    if (m_pDoc) {
        for (std::size_t i = 0; i < m_pDoc->GetFileCount(); ++i) {
            const CFileList &file = m_pDoc->GetFile(i);
            if (!AddFile(file.m_strPath))
                continue;
            // AddFile appends, so the row just added is the last one, at GetItemCount() - 1.
            if (file.m_bChecked)
                m_pList->SetItemState(m_pList->GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    SetDlgItemInt(IDC_AVG_RESOLUTION, m_nResolution);
    CheckDlgButton(IDC_AVG_REFERENCE, m_bReference);
    CheckDlgButton(IDC_AVG_LEFT, m_bLeft);
    CheckDlgButton(IDC_AVG_RIGHT, m_bRight);
    CheckDlgButton(IDC_AVG_COMBINE, m_bCombine);
    // Run after the boxes are set, so a saved Combine choice starts with the side boxes checked
    // and disabled.
    OnCombine();
    return TRUE;
}

// With Combine on, the grouping takes sections of every side, so both side boxes are checked and
// greyed; turning Combine off enables them again but leaves them checked.
void CAverageDlg::OnCombine()
{
    const bool combine = IsDlgButtonChecked(IDC_AVG_COMBINE) != 0;
    if (combine) {
        CheckDlgButton(IDC_AVG_LEFT, 1);
        CheckDlgButton(IDC_AVG_RIGHT, 1);
    }
    GetDlgItem(IDC_AVG_LEFT)->setEnabled(!combine);
    GetDlgItem(IDC_AVG_RIGHT)->setEnabled(!combine);
}

bool CAverageDlg::AddFile(const QString &path)
{
    // File names on this system differ by case, so two names that differ only in it are two
    // files.
    if (m_arFiles.contains(path))
        return false;
    m_arFiles << path;
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), path);
    m_pList->SetItemData(row, static_cast<quintptr>(row));
    return true;
}

void CAverageDlg::OnRemove()
{
    std::vector<int> selected;
    for (int i = m_pList->GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = m_pList->GetNextItem(i, LVNI_SELECTED))
        selected.push_back(i);
    // Deleting from the highest selected index down keeps the lower indices still to be deleted
    // pointing at the same rows.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const QString text = m_pList->GetItemText(*it, 0);
        // Paths are listed only once, so removing by text drops just this row's entry.
        m_arFiles.removeAll(text);
        m_pList->DeleteItem(*it);
    }
}

void CAverageDlg::OnAdd()
{
    CWinApp *app = AfxGetApp();
    CFileDialog dialog(TRUE, QString(), QString(),
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       "GCD Files (*.gcd, *.dst)|*.gcd;*.dst|All Files (*.*)|*.*||", this);
    // The dialog opens where the last added file was, kept in the profile under Settings.
    dialog.m_ofn.lpstrInitialDir = app->GetProfileString(kSectionSettings, "GCDFileLocation");
    if (dialog.DoModal() != IDOK)
        return;
    const QStringList paths = dialog.GetPathNames();
    for (const QString &path : paths)
        AddFile(path);
    if (!paths.isEmpty()) {
        const std::string last = paths.last().toStdString();
        // The drive and folder of the last chosen path become the start folder for the next Add.
        app->WriteProfileString(
            kSectionSettings, "GCDFileLocation",
            QString::fromStdString(common::SplitPathDrive(last) + common::SplitPathDir(last)));
    }
}

void CAverageDlg::OnOK()
{
    int resolution = m_nResolution;
    // The decimals must be a whole number from 0 to 8; otherwise the dialog stays open and nothing
    // is stored.
    if (!GetDlgItemInt(IDC_AVG_RESOLUTION, resolution, 0, 8))
        return;
    // This counts every listed row, not the selected ones.
    if (m_pList->GetItemCount() < 2) {
        AfxMessageBox("You must select at least two data files to average", MB_OK);
        return;
    }
    // The members change only after both checks pass, and are then saved for the next time the
    // dialog opens.
    m_nResolution = resolution;
    m_bReference = IsDlgButtonChecked(IDC_AVG_REFERENCE) ? TRUE : FALSE;
    m_bLeft = IsDlgButtonChecked(IDC_AVG_LEFT) ? TRUE : FALSE;
    m_bRight = IsDlgButtonChecked(IDC_AVG_RIGHT) ? TRUE : FALSE;
    m_bCombine = IsDlgButtonChecked(IDC_AVG_COMBINE) ? TRUE : FALSE;
    if (CGaitsmithApp *app = GaitsmithApp()) {
        app->SetAverageOptions(m_nResolution, m_bReference);
        app->WriteProfileInt(kSectionDlgAverage, "Left", m_bLeft ? 1 : 0);
        app->WriteProfileInt(kSectionDlgAverage, "Right", m_bRight ? 1 : 0);
        app->WriteProfileInt(kSectionDlgAverage, "Combine", m_bCombine ? 1 : 0);
    }
    EndDialog(IDOK);
}

void CAverageDlg::OnCancel()
{
    // The list is emptied so that a caller reading m_arFiles after Cancel finds no files.
    m_arFiles.clear();
    EndDialog(IDCANCEL);
}

} // namespace gaitsmith
