// The Export dialog.
#include "gaitsmith/app/CExportDlg.h"

#include "gaitsmith/CGcd.h"
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/Resource.h"

#include "common/PathParts.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/Progress.h"

#include <QLabel>

namespace gaitsmith {

using namespace platform;

// Only the single list gets the check-box style, so the user picks one multi-value variable by
// selecting a row and any number of single-value variables by checking rows.
CExportDlg::CExportDlg(CGcdDoc *pDoc, QWidget *pParent)
    : CDialog(IDD_EXPORT, pParent), m_pDoc(pDoc), m_pDataFiles(new CComboBox(CBS_DROPDOWNLIST)),
      m_pSide(new CComboBox(CBS_DROPDOWNLIST)), m_pMulti(new CListCtrl), m_pSingle(new CListCtrl)
{
    setWindowTitle("Export");
    SetTemplateSize(300, 210);
    AddControl(new QLabel("Data Files"), 0, 7, 7, 100, 9);
    AddControl(m_pDataFiles, IDC_DATA_FILES, 7, 17, 200, 120);
    AddControl(new QLabel("Side"), 0, 215, 7, 60, 9);
    AddControl(m_pSide, IDC_SIDE, 215, 17, 78, 60);
    AddControl(new QLabel("Multi Valued Variables"), 0, 7, 36, 140, 9);
    AddControl(m_pMulti, IDC_MULTI_LIST, 7, 46, 140, 136);
    AddControl(new QLabel("Single Valued Variables"), 0, 153, 36, 140, 9);
    AddControl(m_pSingle, IDC_SINGLE_LIST, 153, 46, 140, 136);
    AddOkCancelButtons(189, 189, 243, 189);
    // Both selection changes end in FillLists: a new file re-reads the titles, while a new side
    // only re-filters the titles already read.
    QObject::connect(m_pDataFiles, &CComboBox::selChange, this, [this] { OnSelChangeDataFile(); });
    QObject::connect(m_pSide, &CComboBox::selChange, this, [this] { OnSelChangeSide(); });
    m_pMulti->InsertColumn(0, "Variable", LVCFMT_LEFT, 200);
    m_pSingle->SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                                LVS_EX_CHECKBOXES);
    m_pSingle->InsertColumn(0, "Variable", LVCFMT_LEFT, 200);
}

BOOL CExportDlg::OnInitDialog()
{
    m_pDataFiles->ResetContent();
    // The combo is filled in document order, so combo index i is document file i, which
    // OnSelChangeDataFile relies on; no file starts selected, so both lists stay empty until one
    // is picked.
    if (m_pDoc)
        for (std::size_t i = 0; i < m_pDoc->GetFileCount(); ++i)
            m_pDataFiles->AddString(m_pDoc->GetFile(i).m_strName);
    m_pDataFiles->SetCurSel(-1);
    m_nDataFile = -1;
    m_pSide->ResetContent();
    for (const char *side : {"Left", "Right", "Both"})
        m_pSide->AddString(side);
    // Index 2 is "Both". The combo order matches SideOfTitle's codes 0 Left, 1 Right and 2
    // neither, so the combo index can be compared with them directly.
    m_nSide = 2;
    m_pSide->SetCurSel(m_nSide);
    return TRUE;
}

int CExportDlg::SideOfTitle(const QString &title)
{
    // "Right" is tested first, so a title holding both words counts as right: "Left Right Angle"
    // gives 1, and "Cadence" gives 2.
    if (title.contains("Right"))
        return 1;
    if (title.contains("Left"))
        return 0;
    return 2;
}

void CExportDlg::OnSelChangeDataFile()
{
    CWaitCursor wait;
    m_nDataFile = m_pDataFiles->GetCurSel();
    // Everything is cleared before the checks below, so an invalid index or a file that fails to
    // open leaves both lists empty rather than showing the previous file's variables.
    m_arMultiTitles.clear();
    m_arSingleTitles.clear();
    m_pMulti->DeleteAllItems();
    m_pSingle->DeleteAllItems();
    if (!m_pDoc || m_nDataFile < 0 ||
        static_cast<std::size_t>(m_nDataFile) >= m_pDoc->GetFileCount())
        return;
    CGaitsmithApp *app = GaitsmithApp();
    // When the application object is not a Gaitsmith app, the silent progress sink stands in.
    CGcd file(AfxGetApp()->GetMessageSink(),
              app ? app->GetProgressSink() : platform::silentProgress());
    file.SetQuiet(false);
    file.SetFileName(
        m_pDoc->GetFile(static_cast<std::size_t>(m_nDataFile)).m_strPath.toStdString());
    if (!file.Open())
        return;
    for (const auto &section : file.GetSections()) {
        // Text sections offer no variables.
        if (section->IsText())
            continue;
        const QString title = FromWindows1252(section->GetHeader());
        // A section with 0 or 1 rows is single-valued, and one with 2 or more is multi-valued;
        // headers are decoded from Windows-1252, and OnExport encodes the chosen titles back
        // before exporting.
        if (section->GetRowCount() < 2)
            m_arSingleTitles << title;
        else
            m_arMultiTitles << title;
    }
    file.Close();
    FillLists();
}

void CExportDlg::OnSelChangeSide()
{
    // GetCurSel's -1 (no choice) falls to FillLists' last case and shows every title.
    m_nSide = m_pSide->GetCurSel();
    FillLists();
}

void CExportDlg::FillLists()
{
    m_pMulti->DeleteAllItems();
    m_pSingle->DeleteAllItems();
    // Left shows left and neutral titles, Right shows right and neutral ones, and any other value
    // shows all; with Left chosen, "Right Knee" is hidden while "Left Knee" and "Cadence" stay.
    auto shown = [this](const QString &title) {
        const int side = SideOfTitle(title);
        if (m_nSide == 0)
            return side == 0 || side == 2;
        if (m_nSide == 1)
            return side == 1 || side == 2;
        return true;
    };
    for (const QString &title : m_arMultiTitles)
        if (shown(title))
            m_pMulti->InsertItem(m_pMulti->GetItemCount(), title);
    for (const QString &title : m_arSingleTitles) {
        if (!shown(title))
            continue;
        const int row = m_pSingle->InsertItem(m_pSingle->GetItemCount(), title);
        // Rows are rebuilt unchecked, so changing the side drops earlier checks and OnOK sees only
        // what was checked under the current filter.
        m_pSingle->SetCheck(row, FALSE);
    }
}

void CExportDlg::OnOK()
{
    // Only the first selected multi row is used; when either choice is missing, the dialog stays
    // open after the message.
    const int multi = m_pMulti->GetNextItem(-1, LVNI_SELECTED);
    if (multi < 0) {
        AfxMessageBox("You have to choose one Multi Value Variable from the list", MB_OK);
        return;
    }
    m_strMultiVariable = m_pMulti->GetItemText(multi, 0);
    m_arSingleVariables.clear();
    for (int i = 0; i < m_pSingle->GetItemCount(); ++i)
        if (m_pSingle->GetCheck(i))
            m_arSingleVariables << m_pSingle->GetItemText(i, 0);
    if (m_arSingleVariables.isEmpty()) {
        AfxMessageBox("You have to select at least one Single Value Variable from the list", MB_OK);
        return;
    }
    CGaitsmithApp *app = GaitsmithApp();
    // Cancelling the save dialog keeps the Export dialog open, with the variable members already
    // set from this attempt.
    CFileDialog save(FALSE, "txt", QString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Text Files(*.txt)|*.txt||", this);
    save.m_ofn.lpstrTitle = "Save As";
    if (app)
        save.m_ofn.lpstrInitialDir = app->m_strSaveDir;
    if (save.DoModal() != IDOK)
        return;
    m_strOutputPath = save.GetPathName();
    const std::string chosen = m_strOutputPath.toStdString();
    // The chosen file's drive and folder become the application's save folder, so the next
    // export's save dialog starts there.
    if (app)
        app->SetSaveDir(
            QString::fromStdString(common::SplitPathDrive(chosen) + common::SplitPathDir(chosen)));
    EndDialog(IDOK);
}

void CExportDlg::OnCancel()
{
    // The variable and path members keep whatever an earlier OK attempt set; callers read them
    // only after IDOK.
    m_pMulti->DeleteAllItems();
    m_pSingle->DeleteAllItems();
    EndDialog(IDCANCEL);
}

} // namespace gaitsmith
