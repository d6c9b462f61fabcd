// The application object.
#include "platform/ui/CWinApp.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/AfxStrings.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMessageBoxSink.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/ResourceNumberHook.h"

#include "platform/base/AppPaths.h"
#include "platform/base/Registry.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWhatsThis>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <initializer_list>
#include <memory>
#include <new>

namespace platform {

namespace {
// The one application object: the constructor sets it, and the destructor clears it only if it
// still names that object. AfxGetApp, AfxGetMainWnd and AfxMessageBox read it.
CWinApp *g_pApp = nullptr;
// Each Set* resource method calls this through ReportEntry. It stays empty until a test installs
// one, so by default registering a resource reports nothing.
ResourceNumberHook g_resourceNumberHook;
// The total wait, in milliseconds, for the settings writes of one exit (10,000 by default). It is
// atomic so a test can change it while BeginExitWrites reads it.
std::atomic<std::chrono::milliseconds::rep> g_exitWriteMilliseconds{10'000};

// The program's resource of this id in one of its tables; nullptr where it has none.
template <class T> const T *FindEntry(const std::map<UINT, T> &table, UINT id)
{
    // The pointer refers into the table itself, not to a copy, so a later Set call for the same id
    // changes the value it points at.
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

// Converts text to UTF-8 bytes in a std::string, the form the Registry calls and the message sink
// take here.
std::string Utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}
} // namespace

// Registers itself as the global application first. The profile name starts as the program name,
// and the help path is whatever shippedFile gives for "<appName>.html". The application-level
// commands are then bound to handlers of this class.
CWinApp::CWinApp(const QString &appName)
    : m_pszAppName(appName), m_pMessageBoxes(std::make_unique<CMessageBoxSink>())
{
    g_pApp = this;
    m_pszProfileName = appName;
    m_pszHelpFilePath = QString::fromStdString(
        platform::shippedFile(appName.toStdString(), (appName + ".html").toStdString()));
    OnCommand(ID_APP_EXIT, &CWinApp::OnAppExit);
    OnCommand(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup);
    // Every id from ID_FILE_MRU_FILE1 to ID_FILE_MRU_LAST goes to one handler, which works out the
    // list entry from the id.
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile);
    OnUpdateCommandUIRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnUpdateRecentFile);
    // Help Topics, the index, F1 and the default help all open the program's help file.
    for (UINT id : {ID_HELP_FINDER, ID_HELP_INDEX, ID_HELP, ID_DEFAULT_HELP})
        OnCommand(id, &CWinApp::OnHelpFinder);
    OnCommand(ID_CONTEXT_HELP, &CWinApp::OnContextHelp);
}

CWinApp::~CWinApp()
{
    // Windows first (they hold views of the documents), then the documents.
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    m_pDocManager.reset();
    // A second application object being destroyed leaves the global pointing at the current one.
    if (g_pApp == this)
        g_pApp = nullptr;
}

int CWinApp::AfxWinMain(int argc, char **argv, CWinApp &app)
{
    // The QApplication is owned here only when this call created it. One made earlier by a caller,
    // such as a test, is reused and left alone.
    std::unique_ptr<QApplication> qtApp;
    if (!QCoreApplication::instance())
        qtApp = std::make_unique<QApplication>(argc, argv);
    // Qt takes the user's locale at start; numbers as text are always in the C locale here.
    std::setlocale(LC_NUMERIC, "C");
    app.SetCommandLine(QCoreApplication::arguments().mid(1));
    int result = 1;
    // When InitInstance fails, the event loop is skipped and result stays 1. The exit writes and
    // ExitInstance still run.
    if (app.InitInstance()) {
        app.m_bRunning = true;
        result = app.Run();
        app.m_bRunning = false;
    }
    // The batch is open while ExitInstance saves the profile, so those writes share one total
    // wait.
    app.BeginExitWrites();
    const int exitCode = app.ExitInstance();
    app.EndExitWrites();
    // A nonzero result wins. For example, Run returning 0 and ExitInstance returning 3 gives 3,
    // while a failed InitInstance gives 1 whatever ExitInstance returns.
    return result == 0 ? exitCode : result;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // With no main window (LoadMainFrame never called or failed), it returns 1 without entering
    // the event loop.
    if (!m_pMainWnd)
        return 1;
    return QApplication::exec();
}

void CWinApp::SetRegistryKey(const QString &key)
{
    m_pszRegistryKey = key;
    // Resets the profile name to the program name, so the profile key becomes
    // Software\<key>\<program name>.
    m_pszProfileName = m_pszAppName;
}

QString CWinApp::GetProfileKey() const
{
    // With registry key "Vendor" and profile "Demo" the key is Software\Vendor\Demo. With no
    // registry key it is Software\Demo.
    QString key = "Software\\";
    if (!m_pszRegistryKey.isEmpty())
        key += m_pszRegistryKey + "\\";
    return key + m_pszProfileName;
}

int CWinApp::GetProfileInt(const QString &section, const QString &entry, int nDefault) const
{
    const auto value = platform::Registry::getNumber(
        platform::Hive::CurrentUser, Utf8(GetProfileKey() + "\\" + section), Utf8(entry));
    // A missing value gives nDefault. WriteProfileInt stores a negative int as its uint32 bit
    // pattern.
    return value ? static_cast<int>(*value) : nDefault;
}

QString CWinApp::GetProfileString(const QString &section, const QString &entry,
                                  const QString &strDefault) const
{
    const auto value = platform::Registry::getString(
        platform::Hive::CurrentUser, Utf8(GetProfileKey() + "\\" + section), Utf8(entry));
    // Only a missing value gives strDefault; a stored empty string comes back empty.
    return value ? QString::fromStdString(*value) : strDefault;
}

BOOL CWinApp::WriteProfileInt(const QString &section, const QString &entry, int value)
{
    return platform::Registry::setNumber(platform::Hive::CurrentUser,
                                         Utf8(GetProfileKey() + "\\" + section), Utf8(entry),
                                         static_cast<std::uint32_t>(value))
               ? TRUE
               : FALSE;
}

BOOL CWinApp::WriteProfileString(const QString &section, const QString &entry, const QString &value)
{
    const std::string key = Utf8(GetProfileKey() + "\\" + section);
    // A null QString deletes the entry instead of writing it. QString() deletes, while QString("")
    // stores an empty string.
    if (value.isNull())
        return platform::Registry::deleteValue(platform::Hive::CurrentUser, key, Utf8(entry))
                   ? TRUE
                   : FALSE;
    return platform::Registry::setString(platform::Hive::CurrentUser, key, Utf8(entry), Utf8(value))
               ? TRUE
               : FALSE;
}

void CWinApp::BeginExitWrites()
{
    // One batch covers the whole exit. A second call while it is open keeps the first batch and
    // its running time.
    if (!m_pExitWrites)
        m_pExitWrites = std::make_unique<platform::Registry::WriteBatch>(
            std::chrono::milliseconds(g_exitWriteMilliseconds.load()));
}

void CWinApp::EndExitWrites()
{
    if (!m_pExitWrites)
        return;
    // The failures are collected before the batch is destroyed, since they are read from it.
    const std::vector<std::string> failed = m_pExitWrites->notWritten();
    m_pExitWrites.reset();
    // Named as the program names them: section and entry below its profile key.
    const std::string profile = Utf8(GetProfileKey()) + "\\";
    std::vector<std::string> names;
    for (const std::string &what : failed) {
        // Strips the profile key so the user sees section and entry. For example,
        // "Software\Vendor\Demo\Settings\Zoom" becomes "Settings\Zoom", while a name outside the
        // profile stays whole.
        std::string name =
            what.compare(0, profile.size(), profile) == 0 ? what.substr(profile.size()) : what;
        // Duplicates are dropped, and first-seen order is kept.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    if (names.empty())
        return;
    std::string text = "These settings were not saved: ";
    // Two names A and B give "These settings were not saved: A, B".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    GetMessageSink().show(text, MessageIcon::Warning);
}

void CWinApp::SetExitWriteTimeForTests(std::chrono::milliseconds total)
{
    // Takes effect at the next BeginExitWrites; a batch already open keeps its time.
    g_exitWriteMilliseconds = total.count();
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    // Replaces any list read before. The entries live in the profile section "Recent File List",
    // named from the "File%1" pattern.
    m_pRecentFileList = std::make_unique<CRecentFileList>("Recent File List", "File%1", nMaxMRU);
    m_pRecentFileList->ReadList(*this);
}

void CWinApp::SaveStdProfileSettings()
{
    // An empty list is not written, so entries already stored in the profile stay as they are.
    if (m_pRecentFileList && m_pRecentFileList->GetSize() > 0)
        m_pRecentFileList->WriteList(*this);
}

void CWinApp::AddToRecentFileList(const QString &path)
{
    // Without LoadStdProfileSettings there is no list, and the path is dropped.
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void SetResourceNumberHookForTests(ResourceNumberHook hook)
{
    g_resourceNumberHook = std::move(hook);
}

const ResourceNumberHook &AfxResourceNumberHook()
{
    return g_resourceNumberHook;
}

namespace {

void ReportEntry(ResourceKind kind, UINT id)
{
    // Tells the test hook, if one is set, the kind and id being registered; the third argument is
    // always nullptr here.
    if (g_resourceNumberHook)
        g_resourceNumberHook(kind, id, nullptr);
}

} // namespace

void CWinApp::SetString(UINT id, const QString &text)
{
    ReportEntry(ResourceKind::String, id);
    // Replaces any text set earlier for the same id.
    m_strings[id] = text;
}

QString CWinApp::LoadString(UINT id) const
{
    // The program's own texts win over the framework's for the same id. An id found in neither
    // gives a null QString.
    if (const QString *text = FindEntry(m_strings, id))
        return *text;
    if (const QString *text = FindEntry(AfxFrameworkStrings(), id))
        return *text;
    return QString();
}

void CWinApp::SetMenu(UINT id, MenuDef menu)
{
    ReportEntry(ResourceKind::Menu, id);
    m_menus[id] = std::move(menu);
}

const MenuDef *CWinApp::FindMenu(UINT id) const
{
    return FindEntry(m_menus, id);
}

void CWinApp::SetAccelerators(UINT id, AccelTable table)
{
    ReportEntry(ResourceKind::Accelerators, id);
    m_accels[id] = std::move(table);
}

const AccelTable *CWinApp::FindAccelerators(UINT id) const
{
    return FindEntry(m_accels, id);
}

void CWinApp::SetToolBar(UINT id, ToolBarDef bar)
{
    ReportEntry(ResourceKind::ToolBar, id);
    m_toolbars[id] = std::move(bar);
}

const ToolBarDef *CWinApp::FindToolBar(UINT id) const
{
    return FindEntry(m_toolbars, id);
}

void CWinApp::SetBitmap(UINT id, BitmapResource draw)
{
    ReportEntry(ResourceKind::Bitmap, id);
    m_bitmaps[id] = draw;
}

BitmapResource CWinApp::FindBitmap(UINT id) const
{
    const auto *draw = FindEntry(m_bitmaps, id);
    // An unregistered id gives nullptr, not a default picture.
    return draw ? *draw : nullptr;
}

void CWinApp::SetIcon(UINT id, IconResource draw)
{
    ReportEntry(ResourceKind::Icon, id);
    m_icons[id] = draw;
}

IconResource CWinApp::FindIcon(UINT id) const
{
    const auto *draw = FindEntry(m_icons, id);
    return draw ? *draw : nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate *pTemplate)
{
    // The manager is created with the first template. Until then, OpenDocumentFile returns nullptr
    // and File New does nothing.
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CDocManager>();
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument *CWinApp::OpenDocumentFile(const QString &path)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

bool CWinApp::CloseAllDocuments()
{
    if (!m_pDocManager)
        return true;
    m_pDocManager->CloseAllDocuments();
    return true;
}

BOOL CWinApp::ProcessShellCommand(const CCommandLineInfo &info)
{
    // TRUE lets start-up continue. FALSE is returned after any print command, when FileOpen fails,
    // and for an unknown command.
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (m_pDocManager)
            m_pDocManager->OnFileNew();
        return TRUE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) ? TRUE : FALSE;
    case CCommandLineInfo::FilePrintTo:
        // Sets the name of the shared printer, then takes the same print path as FilePrint.
        GetPrinter().setPrinterName(info.m_strPrinterName);
        [[fallthrough]];
    case CCommandLineInfo::FilePrint:
        // Prints the file and ends the program.
        if (OpenDocumentFile(info.m_strFileName) && m_pMainWnd)
            m_pMainWnd->GetActiveFrame()->OnCmdMsg(ID_FILE_PRINT_DIRECT, nullptr);
        return FALSE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::LoadMainFrame(CFrameWnd *pFrame, UINT nIDResource)
{
    // On failure the frame is deleted here, so the caller must not use pFrame after FALSE. On
    // success it becomes m_pMainWnd, which the destructor deletes.
    if (!pFrame->LoadFrame(nIDResource)) {
        delete pFrame;
        return FALSE;
    }
    m_pMainWnd = pFrame;
    return TRUE;
}

QPrinter &CWinApp::GetPrinter()
{
    // Created on first use and kept, so settings chosen in OnFilePrintSetup carry over to later
    // print jobs and previews.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

platform::MessageSink &CWinApp::GetMessageSink()
{
    // A sink set by SetMessageSink comes first and is not owned here; otherwise the built-in
    // message boxes answer.
    return m_pMessageSink ? *m_pMessageSink : *m_pMessageBoxes;
}

bool CWinApp::DoPromptFileName(QString &path, const QString &title, bool open,
                               const QString &filter)
{
    // An open dialog requires an existing file; a save dialog asks before overwriting one.
    CFileDialog dialog(open ? TRUE : FALSE, QString(), path,
                       open ? (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST)
                            : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
                       filter);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CWinApp::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    return DispatchOwn(id, pUI);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    // A template named "Text" with extension ".txt;.log" adds "Text|*.txt;*.log|". Templates
    // lacking either string are left out.
    QString filter;
    if (m_pDocManager)
        for (const auto &tpl : m_pDocManager->GetTemplates()) {
            const QString name = tpl->GetDocString(CDocTemplate::filterName);
            const QString ext = tpl->GetDocString(CDocTemplate::filterExt);
            if (!name.isEmpty() && !ext.isEmpty())
                filter += name + "|*" + QString(ext).replace(";", ";*") + "|";
        }
    // The all-files entry closes the filter with "||", the form DoPromptFileName takes.
    filter += LoadString(AFX_IDS_ALLFILTER) + "|*||";
    QString path;
    if (DoPromptFileName(path, LoadString(AFX_IDS_OPENFILE), true, filter))
        OpenDocumentFile(path);
}

void CWinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&GetPrinter(), AfxGetMainWnd());
    dialog.exec();
}

void CWinApp::OnAppExit()
{
    // The main window closes once the command is done: closing may destroy it (a
    // single-document program's frame goes with its document), and with it the menu or button
    // that is still delivering this command.
    if (m_pMainWnd)
        QMetaObject::invokeMethod(m_pMainWnd, &QWidget::close, Qt::QueuedConnection);
}

void CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return;
    // ID_FILE_MRU_FILE1 maps to list entry 0, the next id to entry 1, and so on.
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    const QString path = (*m_pRecentFileList)[index];
    // An empty slot does nothing.
    if (path.isEmpty())
        return;
    // An entry that no longer opens leaves the list.
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
}

void CWinApp::OnUpdateRecentFile(CCmdUI *pUI)
{
    const int index = static_cast<int>(pUI->m_nID - ID_FILE_MRU_FILE1);
    // Enabled only for positions the list currently fills. With no list, every recent-file item is
    // disabled.
    pUI->Enable(m_pRecentFileList && index < m_pRecentFileList->GetCount());
}

void CWinApp::OnHelpFinder()
{
    AfxOpenHelpFile(m_pszHelpFilePath);
}

void CWinApp::OnContextHelp()
{
    QWhatsThis::enterWhatsThisMode();
}

CWinApp *AfxGetApp()
{
    return g_pApp;
}

CFrameWnd *AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

int AfxMessageBox(const QString &text, UINT nType)
{
    const MessageIcon icon = MessageIconOfStyle(nType);
    const MessageButtons buttons = MessageButtonsOfStyle(nType);
    MessageAnswer answer = MessageAnswer::Ok;
    // Without an application, a temporary message box sink shows the text. A CMessageBoxSink gets
    // the QString through ShowText, while any other sink gets UTF-8 text through show.
    if (!g_pApp) {
        CMessageBoxSink boxes;
        answer = boxes.ShowText(text, icon, buttons);
    } else if (auto *boxes = dynamic_cast<CMessageBoxSink *>(&g_pApp->GetMessageSink())) {
        answer = boxes->ShowText(text, icon, buttons);
    } else {
        answer = g_pApp->GetMessageSink().show(text.toUtf8().toStdString(), icon, buttons);
    }
    // The sink's answer is turned into a dialog result such as IDOK.
    return DialogResultOf(answer);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType)
{
    // Without an application the prompt text is empty.
    return AfxMessageBox(g_pApp ? g_pApp->LoadString(nIDPrompt) : QString(), nType);
}

void AfxShowMemoryFailure()
{
    // Showing the message may itself run out of memory. That bad_alloc is swallowed so the caller
    // carries on.
    try {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_OK | MB_ICONSTOP);
    } catch (const std::bad_alloc &) {
    }
}

} // namespace platform
