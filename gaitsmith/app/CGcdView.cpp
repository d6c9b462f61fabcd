// The file list view.
#include "gaitsmith/app/CGcdView.h"

#include "gaitsmith/CGcdAverage.h"
#include "gaitsmith/app/CAverageDlg.h"
#include "gaitsmith/app/CExportDlg.h"
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/CPropertiesDlg.h"
#include "gaitsmith/app/ExportTable.h"
#include "gaitsmith/app/GaitsmithText.h"
#include "gaitsmith/app/Resource.h"

#include "common/ListHelpers.h"
#include "common/PathParts.h"
#include "platform/ui/AfxProcess.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/FileTimes.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

namespace gaitsmith {

using namespace platform;

CGcdView::CGcdView()
{
    OnCommand(ID_SELECT_ALL, &CGcdView::OnSelectAll);
    OnCommand(ID_DESELECT_ALL, &CGcdView::OnDeselectAll);
    OnCommand(ID_SELECT, &CGcdView::OnSelect);
    OnCommand(ID_DESELECT, &CGcdView::OnDeselect);
    OnCommand(ID_PROPERTIES, &CGcdView::OnProperties);
    OnCommand(ID_EXPORT, &CGcdView::OnExport);
    OnCommand(ID_AVERAGE_FILES, &CGcdView::OnAverageFiles);
    // Export and Properties stay disabled while the folder lists no files.
    OnUpdateCommandUI(ID_EXPORT, &CGcdView::OnUpdateNeedsFiles);
    OnUpdateCommandUI(ID_PROPERTIES, &CGcdView::OnUpdateNeedsFiles);
    EnableStandardPrinting();
    CListCtrl &list = GetListCtrl();
    list.SetMultipleSelection(true);
    // A double-click opens the first selected row, whichever row was clicked.
    QObject::connect(&list, &CListCtrl::dblClk, this, [this](int, int) { OpenInViewer(); });
}

CGcdView::~CGcdView()
{
    // The column widths are written when the list goes (nothing reads them back).
    if (CWinApp *app = AfxGetApp(); app && m_bColumnsCreated)
        for (int i = 0; i < 4; ++i)
            app->WriteProfileInt(kSectionSettings, QString("ColWidth%1").arg(i),
                                 GetListCtrl().GetColumnWidth(i));
}

CGcdDoc *CGcdView::GetDocument() const
{
    // Null when the view's document is not a CGcdDoc.
    return dynamic_cast<CGcdDoc *>(CView::GetDocument());
}

void CGcdView::OnInitialUpdate()
{
    // Going through OnUpdate creates the columns even before any folder is listed.
    OnUpdate(nullptr, 0, nullptr);
}

void CGcdView::CreateColumns()
{
    CListCtrl &list = GetListCtrl();
    list.SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    list.DeleteAllItems();
    list.InsertColumn(0, "File Name", LVCFMT_LEFT, 250);
    list.InsertColumn(1, "Size", LVCFMT_LEFT, 75);
    list.InsertColumn(2, "Modified", LVCFMT_LEFT, 75);
    list.InsertColumn(3, "Log", LVCFMT_LEFT, 300);
    m_bColumnsCreated = true;
}

void CGcdView::OnUpdate(CView *, long, CObject *)
{
    // Columns are made once; rows are rebuilt only when the document flagged a new list.
    if (!m_bColumnsCreated)
        CreateColumns();
    CGcdDoc *doc = GetDocument();
    if (!doc || !doc->GetListChanged())
        return;
    // The flag is cleared before rebuilding, so later updates leave the rows and the user's check
    // marks alone; the checks live in the list and reach the document only through OnAverageFiles.
    doc->SetListChanged(FALSE);
    CListCtrl &list = GetListCtrl();
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    for (std::size_t i = 0; i < doc->GetFileCount(); ++i) {
        const CFileList &file = doc->GetFile(i);
        // Row i is document file i, the alignment that the export, Properties, the viewer and
        // RefreshLog all index by.
        const int row = list.InsertItem(static_cast<int>(i), file.m_strName);
        list.SetCheck(row, file.m_bChecked);
        list.SetItemText(row, 1, file.GetSizeText());
        list.SetItemText(row, 2,
                         QString::fromStdString(FormatFileTime(file.m_timeModified, "%b %d, %Y")));
        list.SetItemText(row, 3, file.m_strLog);
    }
    list.SetRedraw(TRUE);
    AutoSizeColumns();
}

void CGcdView::AutoSizeColumns()
{
    common::AutoSizeColumns(GetListCtrl(), 4, 15);
}

void CGcdView::OnSelectAll()
{
    CListCtrl &list = GetListCtrl();
    // Check marks, not the highlight, decide which files the export and averaging use; this checks
    // every row.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetCheck(i, TRUE);
}

void CGcdView::OnDeselectAll()
{
    CListCtrl &list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetCheck(i, FALSE);
}

void CGcdView::OnSelect()
{
    CListCtrl &list = GetListCtrl();
    // Walks the highlighted rows from -1 with GetNextItem and checks only those.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = list.GetNextItem(i, LVNI_SELECTED))
        list.SetCheck(i, TRUE);
}

void CGcdView::OnDeselect()
{
    CListCtrl &list = GetListCtrl();
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = list.GetNextItem(i, LVNI_SELECTED))
        list.SetCheck(i, FALSE);
}

void CGcdView::OnUpdateNeedsFiles(CCmdUI *pUI)
{
    const CGcdDoc *doc = GetDocument();
    // Enabled only when a document is present and lists at least one file.
    pUI->Enable(doc && doc->GetFileCount() > 0 ? TRUE : FALSE);
}

int CGcdView::CountChecked()
{
    // Counts the list's check boxes, not the document's m_bChecked, which can be stale.
    CListCtrl &list = GetListCtrl();
    int n = 0;
    for (int i = 0; i < list.GetItemCount(); ++i)
        n += list.GetCheck(i) ? 1 : 0;
    return n;
}

void CGcdView::OnProperties()
{
    CGcdDoc *doc = GetDocument();
    const int row = GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
    // Only the first selected row counts; the bounds test keeps a row past the document's files
    // from indexing it.
    if (!doc || row < 0 || row >= static_cast<int>(doc->GetFileCount()))
        return;
    CPropertiesDlg dialog(doc->GetFile(static_cast<std::size_t>(row)).m_strPath);
    dialog.DoModal();
}

void CGcdView::OpenInViewer()
{
    CGcdDoc *doc = GetDocument();
    const int row = GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
    if (!doc || row < 0 || row >= static_cast<int>(doc->GetFileCount()))
        return;
    const QString path = doc->GetFile(static_cast<std::size_t>(row)).m_strPath;
    // The settings decide between opening through the file association, a message when the viewer
    // is missing, and starting the viewer program directly.
    const ViewerProgram viewer = ViewerProgramFromSettings();
    switch (viewer.launch) {
    case ViewerLaunch::OpenByAssociation:
        AfxShellOpen(path);
        break;
    case ViewerLaunch::NotFound:
        AfxMessageBox("Could not find the Kinora application", MB_OK);
        break;
    case ViewerLaunch::Start:
        // The path is the one argument, whatever characters its name holds.
        viewer.program.Start({path});
        break;
    }
}

void CGcdView::OnExport()
{
    CGcdDoc *doc = GetDocument();
    CGaitsmithApp *app = GaitsmithApp();
    if (!doc || !app)
        return;
    // At least one checked row is needed before the dialog opens.
    if (CountChecked() == 0) {
        AfxMessageBox("You must select at least one data file to be exported", MB_OK);
        return;
    }
    CExportDlg dialog(doc, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Pending events are handled before the export runs.
    QCoreApplication::processEvents();
    // The choice is stored on the document, then encoded to Windows-1252, the encoding the dialog
    // decoded the section headers from.
    doc->SetExportChoice(dialog.m_arSingleVariables, dialog.m_strMultiVariable);
    ExportChoice choice;
    choice.m_strMultiVariable = ToWindows1252(doc->GetMultiVariable());
    for (const QString &title : doc->GetSingleVariables())
        choice.m_arSingleVariables.push_back(ToWindows1252(title));
    choice.m_nGaitCycleDecimals = app->m_nGaitCycleDecimals;
    std::vector<ExportEntry> entries;
    CListCtrl &list = GetListCtrl();
    // Every file is passed with its check state, unchecked ones included, so entry i stays file i
    // for the logs written back below.
    for (std::size_t i = 0; i < doc->GetFileCount(); ++i) {
        ExportEntry entry;
        entry.m_strPath = doc->GetFile(i).m_strPath.toStdString();
        entry.m_bChecked = list.GetCheck(static_cast<int>(i)) != FALSE;
        entries.push_back(std::move(entry));
    }
    RunExport(entries, choice, dialog.m_strOutputPath.toStdString(), app->GetMessageSink(),
              app->GetProgressSink());
    // Each entry's log comes back from RunExport and is stored by index; RefreshLog then shows the
    // logs in column 3.
    for (std::size_t i = 0; i < entries.size(); ++i)
        doc->SetFileLog(i, FromMessageBytes(entries[i].m_strLog));
    doc->RefreshLog();
}

void CGcdView::OnAverageFiles()
{
    CGcdDoc *doc = GetDocument();
    CGaitsmithApp *app = GaitsmithApp();
    if (!doc || !app)
        return;
    CListCtrl &list = GetListCtrl();
    // The list's check marks are copied into the document before the dialog opens, because the
    // dialog receives only the document.
    for (std::size_t i = 0; i < doc->GetFileCount(); ++i)
        doc->SetFileChecked(i, list.GetCheck(static_cast<int>(i)));
    CAverageDlg dialog(doc, this);
    if (dialog.DoModal() != IDOK)
        return;
    QCoreApplication::processEvents();
    CFileDialog save(FALSE, "gcd", QString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "DST Files(*.dst,*.gcd)|*.dst;*.gcd||", this);
    save.m_ofn.lpstrTitle = "Save As";
    // Averaging keeps its own SaveDirAvg entry, separate from the Export dialog's save folder, and
    // writes the chosen drive and folder back to it.
    save.m_ofn.lpstrInitialDir = app->GetProfileString(kSectionSettings, "SaveDirAvg");
    if (save.DoModal() != IDOK)
        return;
    const QString output = save.GetPathName();
    const std::string chosen = output.toStdString();
    app->WriteProfileString(
        kSectionSettings, "SaveDirAvg",
        QString::fromStdString(common::SplitPathDrive(chosen) + common::SplitPathDir(chosen)));
    // Resolution and reference come from the application's options, while sides and combining come
    // from this dialog.
    AverageOptions options;
    options.nResolution = app->m_nResolution;
    options.bReference = app->m_bReference != FALSE;
    options.bLeft = dialog.m_bLeft != FALSE;
    options.bRight = dialog.m_bRight != FALSE;
    options.bCombine = dialog.m_bCombine != FALSE;
    std::vector<std::string> paths;
    // The files to average are the dialog's m_arFiles, not the list's checks directly.
    for (const QString &path : dialog.m_arFiles)
        paths.push_back(path.toStdString());
    AverageFiles(paths, chosen, options, app->GetMessageSink(), app->GetProgressSink());
}

void CGcdView::contextMenuEvent(QContextMenuEvent *event)
{
    ShowContextMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
    event->accept();
}

void CGcdView::ShowContextMenu(const QPoint &globalPos, bool fromKeyboard)
{
    QPoint at = globalPos;
    // A keyboard request has no mouse position, so the menu opens 5 pixels in from the view's
    // top-left corner.
    if (fromKeyboard)
        at = mapToGlobal(QPoint(5, 5));
    if (CFrameWnd *frame = GetParentFrame())
        frame->TrackPopupMenu(IDR_CONTEXT_MENU, 0, at);
}

} // namespace gaitsmith
