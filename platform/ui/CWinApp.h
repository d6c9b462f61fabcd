// The application object: start-up and exit, the profile kept in the registry store, the
// program's resources and texts, the recent-file list, the document templates, the command
// line, the printer, help and the message boxes. Exactly one exists while a program runs.
#pragma once

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCommandLineInfo.h"
#include "platform/ui/Resources.h"

#include "platform/base/Message.h"
#include "platform/base/Registry.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>

class QPrinter;

namespace platform {

class CDocManager;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;

class CWinApp : public QObject, public CCmdTarget
{
    Q_OBJECT

public:
    explicit CWinApp(const QString &appName = QString());
    ~CWinApp() override;
    CWinApp(const CWinApp &) = delete;
    CWinApp &operator=(const CWinApp &) = delete;

    // Creates the Qt application (when there is none), sets the numeric locale to "C", runs
    // InitInstance, the event loop and ExitInstance; the result is the program's exit code.
    static int AfxWinMain(int argc, char **argv, CWinApp &app);

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    int Run();

    // Profile: Software\<registry key>\<program title>\<section>, entry.
    void SetRegistryKey(const QString &key);
    int GetProfileInt(const QString &section, const QString &entry, int nDefault) const;
    QString GetProfileString(const QString &section, const QString &entry,
                             const QString &strDefault = QString()) const;
    BOOL WriteProfileInt(const QString &section, const QString &entry, int value);
    BOOL WriteProfileString(const QString &section, const QString &entry, const QString &value);
    QString GetProfileKey() const;

    // The settings one exit writes, from the main window's close through ExitInstance, wait for
    // their files' locks 10 s in all however many they are; the user is told which were not
    // written. AfxWinMain begins and ends them; a close the user calls off ends them early.
    void BeginExitWrites();
    void EndExitWrites();
    // Whether AfxWinMain runs the event loop.
    bool IsRunning() const { return m_bRunning; }
    // For tests: how long the settings writes of one exit may wait in all.
    static void SetExitWriteTimeForTests(std::chrono::milliseconds total);

    // Reads the recent-file list of nMaxMRU entries (0: none).
    void LoadStdProfileSettings(int nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(const QString &path);
    CRecentFileList *GetRecentFileList() const { return m_pRecentFileList.get(); }

    // Resources and texts of the program; the framework's own texts answer ids it has none for.
    void SetString(UINT id, const QString &text);
    QString LoadString(UINT id) const;
    void SetMenu(UINT id, MenuDef menu);
    const MenuDef *FindMenu(UINT id) const;
    void SetAccelerators(UINT id, AccelTable table);
    const AccelTable *FindAccelerators(UINT id) const;
    void SetToolBar(UINT id, ToolBarDef bar);
    const ToolBarDef *FindToolBar(UINT id) const;
    // Pictures of the program, drawn when asked for (AfxLoadBitmap, AfxLoadIcon).
    void SetBitmap(UINT id, BitmapResource draw);
    BitmapResource FindBitmap(UINT id) const;
    void SetIcon(UINT id, IconResource draw);
    IconResource FindIcon(UINT id) const;

    // Documents.
    void AddDocTemplate(CDocTemplate *pTemplate);
    CDocManager *GetDocManager() const { return m_pDocManager.get(); }
    virtual CDocument *OpenDocumentFile(const QString &path);
    // Closes every document; false when one of them refused.
    bool CloseAllDocuments();

    // Command line: the arguments after the program name (AfxWinMain takes them from Qt).
    void SetCommandLine(const QStringList &arguments) { m_arguments = arguments; }
    void ParseCommandLine(CCommandLineInfo &info) const { info.Parse(m_arguments); }
    BOOL ProcessShellCommand(const CCommandLineInfo &info);

    // Loads pFrame (taken over) from resource nIDResource and makes it the main window; a frame
    // that fails to load is deleted and FALSE returned.
    BOOL LoadMainFrame(CFrameWnd *pFrame, UINT nIDResource);

    // The printer of the program (high resolution), shared by printing and preview.
    QPrinter &GetPrinter();

    // Message boxes go to this sink (the message boxes unless a test or caller sets another).
    platform::MessageSink &GetMessageSink();
    void SetMessageSink(platform::MessageSink *sink) { m_pMessageSink = sink; }

    // Asks for a file; true when one was chosen. Filters as "Name|*.ext;*.ext2|...||".
    virtual bool DoPromptFileName(QString &path, const QString &title, bool open,
                                  const QString &filter);

    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

    QString m_pszAppName;
    QString m_pszRegistryKey;
    QString m_pszProfileName;
    QString m_pszHelpFilePath;
    CFrameWnd *m_pMainWnd = nullptr;

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(UINT id);
    void OnUpdateRecentFile(CCmdUI *pUI);
    void OnHelpFinder();
    void OnContextHelp();

private:
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<platform::MessageSink> m_pMessageBoxes;
    platform::MessageSink *m_pMessageSink = nullptr;
    std::map<UINT, QString> m_strings;
    std::map<UINT, MenuDef> m_menus;
    std::map<UINT, AccelTable> m_accels;
    std::map<UINT, ToolBarDef> m_toolbars;
    std::map<UINT, BitmapResource> m_bitmaps;
    std::map<UINT, IconResource> m_icons;
    QStringList m_arguments;
    std::unique_ptr<platform::Registry::WriteBatch> m_pExitWrites;
    bool m_bRunning = false; // in AfxWinMain's event loop
};

CWinApp *AfxGetApp();
CFrameWnd *AfxGetMainWnd();
// A message box with the program's title as caption; returns IDOK, IDCANCEL, IDYES, ...
int AfxMessageBox(const QString &text, UINT nType = MB_OK | MB_ICONEXCLAMATION);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK | MB_ICONEXCLAMATION);
// Tells the user that a command, an open or a save ran out of memory and was given up whole
// (AFX_IDP_FAILED_MEMORY_ALLOC). A message that cannot be shown for want of memory either goes
// unsaid: the program goes on.
void AfxShowMemoryFailure();

} // namespace platform
