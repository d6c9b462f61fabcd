// Strideko's application object.
#include "strideko/app/CStridekoApp.h"

#include "strideko/app/CAboutDlg.h"
#include "strideko/app/CMainFrame.h"
#include "strideko/app/CMappingDialogs.h"
#include "strideko/app/COptionsDlg.h"
#include "strideko/app/CProgressDlg.h"
#include "strideko/app/CXLSDoc.h"
#include "strideko/app/CXLSView.h"
#include "strideko/app/Resource.h"

#include "strideko/CGcdConversion.h"
#include "strideko/CSKXls.h"
#include "strideko/StridekoFiles.h"

#include "common/PathParts.h"
#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/Text.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/NumberText.h"

#include <QFileInfo>

namespace strideko {

using namespace platform;

namespace {
// Each filter pairs a description with a pattern, split by bars and ended by a double bar; the
// Open filter and the batch filter differ only in their wording.
const char *const kOpenFilter = "SKXLS Files (*.xls)|*.xls|All Files (*.*)|*.*||";
const char *const kBatchFilter = "XLS Files (*.xls)|*.xls|All Files (*.*)|*.*||";

// An empty path is rejected without asking the disk; a folder fails the test too, as only a
// regular file passes.
bool FileExists(const std::string &path)
{
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// Keeps the drive and the directory and drops the file name: for "C:\data\a.xls" it joins "C:"
// with the directory part, without "a.xls".
QString FolderOf(const QString &path)
{
    const std::string bytes = path.toStdString();
    return QString::fromStdString(common::SplitPathDrive(bytes) + common::SplitPathDir(bytes));
}
} // namespace

// Null when the running application is not a CStridekoApp, so callers have to check it.
CStridekoApp *StridekoApp()
{
    return dynamic_cast<CStridekoApp *>(AfxGetApp());
}

// Strideko has no Home Page command.
CStridekoApp::CStridekoApp()
    : CSuiteApp({"Strideko", &RegisterStridekoResources, &common::ShowModalDialog<CAboutDlg>})
{
    // Each menu command goes to its handler; Lock Channels also has an update handler that draws
    // its check mark.
    OnCommand(ID_FILE_OPEN, &CStridekoApp::OnFileOpen);
    OnCommand(ID_TOOLS_CONFIGURATION, &CStridekoApp::OnConfiguration);
    OnCommand(ID_BATCH_EXPORT, &CStridekoApp::OnBatchExport);
    OnCommand(ID_VIEW_LOG_FILE, &CStridekoApp::OnViewLogFile);
    OnCommand(ID_VIEW_CLEAR_LOG, &CStridekoApp::OnClearLogFile);
    OnCommand(ID_TOOLS_OPTIONS, &CStridekoApp::OnOptions);
    OnCommand(ID_VIEW_LOCK_CHANNELS, &CStridekoApp::OnLockChannels);
    OnUpdateCommandUI(ID_VIEW_LOCK_CHANNELS, &CStridekoApp::OnUpdateLockChannels);
}

CStridekoApp::~CStridekoApp() = default;

BOOL CStridekoApp::InitInstance()
{
    LoadProfile(4);
    LoadSettings();
    // A set with no file yet is the user's own file, made at its first save; a set read from
    // the file shipped beside the program is saved to the user's file too.
    const std::string mappingPath = GetMappingFilePath();
    // GetMappingFilePath falls back to the shipped file's path, so the empty case arises only when
    // that path is empty too.
    if (mappingPath.empty())
        m_mappings.SetPath(DefaultMappingWritePath());
    else if (mappingPath == DefaultMappingReadPath())
        m_mappings.SetPath(mappingPath, DefaultMappingWritePath());
    else
        m_mappings.SetPath(mappingPath);
    // The sink is set before Load, so errors met while reading reach the user.
    m_mappings.SetMessageSink(GetMessageSink());
    m_mappings.Load();

    // Both templates are kept for OpenFileByExtension; the spreadsheet template is also walked by
    // SyncChannelSelection.
    m_pXlsTemplate = AddMultiDocTemplate(IDR_SKXLSTYPE, RUNTIME_CLASS(CXLSDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CXLSView));
    m_pGcdTemplate = AddMultiDocTemplate(IDR_GCDTYPE, RUNTIME_CLASS(CGCDDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CGCDView));

    auto *frame = new CMainFrame;
    if (!LoadMainFrame(frame, IDR_MAINFRAME))
        return FALSE;

    // The command line is read but never acted on: the program starts without a document.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    frame->RestoreWindowPlacement(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

int CStridekoApp::ExitInstance()
{
    // A failed Clear is reported with the set's error but does not stop the exit: the settings are
    // still saved.
    if (!m_mappings.Clear())
        GetMessageSink().show(m_mappings.GetError());
    SaveSettings();
    m_knownNames.Clear();
    return CWinApp::ExitInstance();
}

void CStridekoApp::LoadSettings()
{
    // Known names are read from one path and saved to another; the write path is kept for
    // SaveSettings.
    m_strKnownNamesPath = KnownNamesWritePath();
    m_knownNames.Load(KnownNamesReadPath());
    m_log.SetPath(LogFilePath());
    // The defaults are GCD names off, clearing the log on and channel lock off, the same as the
    // Options dialog's own defaults.
    m_bShowGcdNamesOption = GetProfileInt(kSectionSettings, kEntryShowGcdNames, 0);
    m_bClearLog = GetProfileInt(kSectionSettings, kEntryClearLog, 1);
    m_bLockChannelSelection = GetProfileInt(kSectionSettings, kEntryLockChannels, 0);
}

void CStridekoApp::SaveSettings()
{
    WriteProfileInt(kSectionSettings, kEntryShowGcdNames, m_bShowGcdNamesOption);
    WriteProfileInt(kSectionSettings, kEntryClearLog, m_bClearLog);
    m_knownNames.Save(m_strKnownNamesPath);
    WriteProfileInt(kSectionSettings, kEntryLockChannels, m_bLockChannelSelection);
}

std::string CStridekoApp::GetMappingFilePath() const
{
    // The file chosen in the profile is used only while it exists as a file; otherwise the shipped
    // default's path is returned.
    const std::string chosen = GetProfileString(kSectionFiles, kEntryMappingFile).toStdString();
    if (FileExists(chosen))
        return chosen;
    return DefaultMappingReadPath();
}

void CStridekoApp::LoadMappingFile(const std::string &path)
{
    // A failed Clear is only reported, and the new path is still set and loaded.
    if (!m_mappings.Clear())
        AfxMessageBox(FromWindows1252(m_mappings.GetError()), MB_OK);
    m_mappings.SetPath(path);
    m_mappings.Load();
}

// The set gets its own copy, so the caller's mapping stays its own; the returned index is the
// set's last one, GetCount() - 1.
int CStridekoApp::AddMapping(const CVariableMapping &mapping)
{
    auto copy = std::make_unique<CVariableMapping>();
    copy->CopyFrom(mapping);
    m_mappings.Add(std::move(copy));
    return m_mappings.GetCount() - 1;
}

void CStridekoApp::ReplaceMapping(int index, const CVariableMapping &mapping)
{
    // An index the set has no mapping for gives null, and nothing is changed.
    CVariableMapping *held = m_mappings.GetAt(index);
    if (!held)
        return;
    held->CopyFrom(mapping);
    // The mapping is changed in place, so the set is marked modified by hand.
    m_mappings.SetModified();
}

void CStridekoApp::RemoveMapping(int index)
{
    m_mappings.Remove(index);
}

CDocument *CStridekoApp::OpenDocumentFile(const QString &path)
{
    return OpenFileByExtension(path);
}

CDocument *CStridekoApp::OpenFileByExtension(const QString &path)
{
    const std::string ext = common::SplitPathExt(path.toStdString());
    CDocTemplate *tpl = nullptr;
    // The extension is compared without regard to case: ".XLS" opens a spreadsheet, ".gcd" or
    // ".dst" a GCD document, and any other gives null without opening anything.
    if (platform::equalNoCase(ext, ".xls"))
        tpl = m_pXlsTemplate;
    else if (platform::equalNoCase(ext, ".gcd") || platform::equalNoCase(ext, ".dst"))
        tpl = m_pGcdTemplate;
    return tpl ? tpl->OpenDocumentFile(path, TRUE) : nullptr;
}

CMainFrame *CStridekoApp::MainFrame() const
{
    return dynamic_cast<CMainFrame *>(m_pMainWnd);
}

int CStridekoApp::ConvertToGcd(const CSKXls &xls)
{
    // Each conversion gets a fresh progress dialog, which the conversion drives through its port.
    CProgressDlg dialog;
    CGcdConversion conversion(m_mappings, m_log, dialog.GetConversionProgress());
    return conversion.ConvertToGcd(xls);
}

void CStridekoApp::FlushLog()
{
    m_log.FlushLog(GetMessageSink());
}

bool CStridekoApp::ClearLog()
{
    return m_log.ClearLogFile(GetMessageSink());
}

void CStridekoApp::AskToShowLog()
{
    // Nothing is asked when the log reports no errors.
    if (!m_log.TakeLogErrors(true))
        return;
    // Only Yes opens the log; No and Cancel both leave it shut.
    if (AfxMessageBox("There were errors during the export process, would you like to see the "
                      "log file?",
                      MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
        OpenLogFile();
}

void CStridekoApp::OpenLogFile()
{
    // A log that has not been written yet is not opened.
    if (FileExists(m_log.GetPath()))
        AfxShellOpen(QString::fromStdString(m_log.GetPath()));
}

void CStridekoApp::BatchExport(const QStringList &paths)
{
    // An empty selection returns before the profile or the log is touched.
    if (paths.isEmpty())
        return;
    // The last file's folder is remembered, and the next batch dialog starts in it.
    WriteProfileString(kSectionSettings, kEntryXlsFolder, FolderOf(paths.back()));
    // The log is cleared once for the whole batch, not before each file.
    if (m_bClearLog)
        ClearLog();
    CMainFrame *frame = MainFrame();
    const int n = static_cast<int>(paths.size());
    for (int i = 0; i < n; ++i) {
        // The status line counts from one: the second of five files shows "Batch Export 2 of 5".
        if (frame)
            frame->SetStatusText(
                QString::fromStdString(platform::formatv("Batch Export %d of %d", i + 1, n)));
        CSKXls xls;
        // Each file gets a fresh spreadsheet object, and every name it reports is added to the
        // known names.
        xls.SetNameSink([this](const std::string &name) { AddKnownName(name); });
        // Not while another program is saving it (the user is told).
        if (platform::recoverBeforeUse(paths[i].toStdString(), GetMessageSink()) ==
                platform::SaveRecovery::Busy ||
            !xls.Open(paths[i].toStdString()))
            continue;
        // A result of 1 ends the batch and skips the remaining files; files that are busy or fail
        // to open are skipped one by one.
        if (ConvertToGcd(xls) == 1)
            break;
    }
    // The log is flushed and the status line cleared once, after the loop, before the user is
    // asked about errors.
    FlushLog();
    if (frame)
        frame->SetStatusText(QString());
    AskToShowLog();
}

void CStridekoApp::SyncChannelSelection(const QString &displayName, const std::string &sourcePath)
{
    // Nothing happens while the lock is off or when there is no spreadsheet template.
    if (!m_bLockChannelSelection || !m_pXlsTemplate)
        return;
    // A copy: choosing a channel updates views, which must not change the list walked.
    const std::vector<CDocument *> docs = m_pXlsTemplate->GetDocuments();
    // Documents that are not spreadsheets are skipped.
    for (CDocument *doc : docs)
        if (auto *xls = dynamic_cast<CXLSDoc *>(doc))
            xls->SyncChannel(displayName, sourcePath);
}

void CStridekoApp::OnFileOpen()
{
    OpenFileFromDialog(kOpenFilter);
}

void CStridekoApp::OnConfiguration()
{
    CConfigurationDlg dialog;
    dialog.DoModal();
}

void CStridekoApp::OnBatchExport()
{
    // The user may choose several files, and only files that exist.
    CFileDialog dialog(TRUE, QString(), QString(),
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, kBatchFilter);
    dialog.m_ofn.lpstrInitialDir = GetProfileString(kSectionSettings, kEntryXlsFolder);
    if (dialog.DoModal() != IDOK)
        return;
    BatchExport(dialog.GetPathNames());
}

void CStridekoApp::OnViewLogFile()
{
    OpenLogFile();
}

void CStridekoApp::OnClearLogFile()
{
    ClearLog();
}

void CStridekoApp::OnOptions()
{
    // The dialog starts from the current settings, and they are copied back only when it ends with
    // OK.
    COptionsDlg dialog;
    dialog.m_bClearLog = m_bClearLog;
    dialog.m_bShowGcdNames = m_bShowGcdNamesOption;
    if (dialog.DoModal() != IDOK)
        return;
    m_bClearLog = dialog.m_bClearLog;
    m_bShowGcdNamesOption = dialog.m_bShowGcdNames;
}

void CStridekoApp::OnLockChannels()
{
    // Each call flips the lock; the update handler below shows the new state as the menu's check
    // mark.
    m_bLockChannelSelection = m_bLockChannelSelection ? FALSE : TRUE;
}

void CStridekoApp::OnUpdateLockChannels(CCmdUI *pUI)
{
    pUI->SetCheck(m_bLockChannelSelection ? 1 : 0);
}

} // namespace strideko
