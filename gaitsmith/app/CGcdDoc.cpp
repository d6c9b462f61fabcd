// The folder document.
#include "gaitsmith/app/CGcdDoc.h"

#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdView.h"
#include "gaitsmith/app/CMainFrame.h"
#include "gaitsmith/app/COptions.h"
#include "gaitsmith/app/GaitsmithText.h"
#include "gaitsmith/app/Resource.h"

#include "common/CSelectFolderDialog.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/FileTimes.h"
#include "platform/base/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace gaitsmith {

using namespace platform;

QString CFileList::GetSizeText() const
{
    return QString::fromStdString(gaitsmith::GetSizeText(m_nSize));
}

CGcdDoc::CGcdDoc()
{
    OnCommand(ID_SELECT_DIRECTORY, &CGcdDoc::OnSelectDirectory);
    OnCommand(ID_OPTIONS, &CGcdDoc::OnOptions);
    OnCommand(ID_CLEAR_LOG, &CGcdDoc::OnClearLog);
}

CGcdDoc::~CGcdDoc() = default;

BOOL CGcdDoc::OnNewDocument()
{
    // Reads Ext0, Ext1 and so on until the first empty or missing entry, so a gap ends the list;
    // an extension equal to one already held but for case is dropped, so "gcd" then "GCD" keeps
    // only "gcd".
    if (!CDocument::OnNewDocument())
        return FALSE;
    CWinApp *app = AfxGetApp();
    m_arExtensions.clear();
    for (int i = 0;; ++i) {
        const QString ext = app->GetProfileString(kSectionExtensions, QString("Ext%1").arg(i));
        if (ext.isEmpty())
            break;
        bool known = false;
        for (const QString &held : m_arExtensions)
            known = known || held.compare(ext, Qt::CaseInsensitive) == 0;
        if (!known)
            m_arExtensions << ext;
    }
    // The folder starts as the last export folder, but no files are listed until Select Directory
    // runs.
    if (CGaitsmithApp *gaitsmith = GaitsmithApp())
        m_strFolder = gaitsmith->m_strExportDir;
    SetTitle("Varnholt - ");
    return TRUE;
}

void CGcdDoc::OnCloseDocument()
{
    CWinApp *app = AfxGetApp();
    if (app) {
        // The whole section is deleted before the rewrite as Ext0 to ExtN-1, so extensions removed
        // during the run leave no higher-numbered entries for OnNewDocument to read back.
        Registry::deleteKey(Hive::CurrentUser,
                            (app->GetProfileKey() + "\\" + kSectionExtensions).toStdString());
        for (int i = 0; i < m_arExtensions.size(); ++i)
            app->WriteProfileString(kSectionExtensions, QString("Ext%1").arg(i), m_arExtensions[i]);
    }
    m_arExtensions.clear();
    ClearFileList();
    CDocument::OnCloseDocument();
}

void CGcdDoc::OnSelectDirectory()
{
    common::CSelectFolderDialog picker(FALSE, m_strFolder, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    // Cancelling keeps the current folder and file list.
    if (picker.DoModal() != IDOK)
        return;
    m_strFolder = picker.GetSelectedFolder();
    if (CGaitsmithApp *app = GaitsmithApp())
        app->SetExportDir(m_strFolder);
    ListFolder();
}

void CGcdDoc::ListFolder()
{
    ClearFileList();
    // The message does not stop the listing; with no extensions the list simply ends up empty.
    if (m_arExtensions.isEmpty())
        AfxMessageBox("No Extension has be set for use.  Choose the View:Options command to "
                      "sepcify extensions",
                      MB_OK);
    // One pass per extension, so files appear grouped by extension in the order of m_arExtensions.
    for (const QString &ext : m_arExtensions)
        AddFolderFiles(ext);
    SetTitle(m_strFolder);
    if (CGaitsmithApp *app = GaitsmithApp())
        if (auto *frame = dynamic_cast<CMainFrame *>(app->m_pMainWnd))
            frame->SetStatusText(1, QString("%1 Files").arg(m_arFiles.size()));
    // The flag must be set before UpdateAllViews, because CGcdView::OnUpdate rebuilds its rows
    // only when it is set.
    m_bListChanged = TRUE;
    UpdateAllViews(nullptr);
}

void CGcdDoc::ClearFileList()
{
    m_arFiles.clear();
}

void CGcdDoc::AddFolderFiles(const QString &ext)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string wanted = "." + ext.toStdString();
    // An unreadable folder or an iteration error ends the loop quietly, keeping whatever was
    // already appended.
    for (fs::directory_iterator it(fs::path(m_strFolder.toStdString()), error), end;
         !error && it != end; it.increment(error)) {
        // Regular files only (links to them too): a folder or a pipe named x.gcd is no file of
        // gait cycles.
        std::error_code statError;
        if (!it->is_regular_file(statError))
            continue;
        const std::string name = it->path().filename().string();
        const std::string extension = it->path().extension().string();
        // With ext "gcd", "a.GCD" matches, while "a.gcdx" fails the length test and "a" (empty
        // extension) fails too.
        if (extension.size() != wanted.size() ||
            QString::fromStdString(extension).compare(QString::fromStdString(wanted),
                                                      Qt::CaseInsensitive) != 0)
            continue;
        auto file = std::make_unique<CFileList>();
        file->m_strName = QString::fromStdString(name);
        // The folder and name are joined without adding a separator.
        file->m_strPath = m_strFolder + file->m_strName;
        FileStatus status;
        // When the status cannot be read, the size and time stay 0.
        if (GetFileStatus(it->path().string(), status)) {
            file->m_nSize = status.m_size;
            file->m_timeModified = status.m_mtime;
        }
        m_arFiles.push_back(std::move(file));
    }
}

void CGcdDoc::OnOptions()
{
    CGaitsmithApp *app = GaitsmithApp();
    COptions sheet(AfxGetApp()->LoadString(IDS_OPTIONS_CAPTION), AfxGetMainWnd());
    // The extension page works on this document's list directly; decimals fall back to 0 without a
    // Gaitsmith app.
    sheet.m_pageExt.m_pDoc = this;
    sheet.m_pageExport.m_nDecimals = app ? app->m_nGaitCycleDecimals : 0;
    sheet.DoModal();
}

void CGcdDoc::OnClearLog()
{
    // Only the document's logs are cleared; RefreshLog then writes the empty texts into the view.
    for (auto &file : m_arFiles)
        file->m_strLog.clear();
    RefreshLog();
}

void CGcdDoc::RefreshLog()
{
    CWaitCursor wait;
    for (CView *view : GetViews()) {
        auto *list = dynamic_cast<CGcdView *>(view);
        if (!list)
            continue;
        CListCtrl &ctrl = list->GetListCtrl();
        // Only rows present in both the file list and the view are written, row i taking file i's
        // log into column 3 (Log).
        for (int i = 0; i < static_cast<int>(m_arFiles.size()) && i < ctrl.GetItemCount(); ++i)
            ctrl.SetItemText(i, 3, m_arFiles[static_cast<std::size_t>(i)]->m_strLog);
        // The log texts are seen whole.
        list->AutoSizeColumns();
    }
}

} // namespace gaitsmith
