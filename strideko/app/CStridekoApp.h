// Strideko's application object: start-up and exit, the options kept in the profile, the known
// spreadsheet variable names, the mapping set, the log, the application's commands (File Open,
// Configuration, Batch Export, the log commands, Options, Lock Channel Selection, About) and the
// conversion of one spreadsheet with its progress window.
#pragma once

#include "strideko/CKnownNames.h"
#include "strideko/CMappingSet.h"
#include "strideko/CStridekoLog.h"

#include "common/CSuiteApp.h"

#include <QStringList>

namespace platform {
class CDocTemplate;
}

namespace strideko {
class CSKXls;
}

namespace strideko {

using platform::BOOL;

class CMainFrame;

class CStridekoApp : public common::CSuiteApp
{
public:
    CStridekoApp();
    ~CStridekoApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    platform::CDocument *OpenDocumentFile(const QString &path) override;
    // By extension, case ignored: "xls" opens a spreadsheet; "gcd" and "dst" go to the GCD
    // document type, which never opens; anything else opens nothing.
    platform::CDocument *OpenFileByExtension(const QString &path);

    // The profile's mapping file when it exists, else the default one; empty when neither.
    std::string GetMappingFilePath() const;
    void AddKnownName(const std::string &name) { m_knownNames.AddKnownName(name); }

    // Converts one spreadsheet with the progress window; 1 when the user cancelled.
    int ConvertToGcd(const CSKXls &xls);
    // After a run: when errors were logged, offers the log file.
    void AskToShowLog();
    void OpenLogFile();
    bool ClearLog();
    void FlushLog();
    // The files of a Batch Export, in order: converted with the cycles found in them.
    void BatchExport(const QStringList &paths);
    // Lock Channel Selection: every other spreadsheet chooses the channel of that shown name.
    void SyncChannelSelection(const QString &displayName, const std::string &sourcePath);

    CMainFrame *MainFrame() const;

    // The options: the log emptied before each export, GCD names shown in spreadsheets opened
    // from now on, and Lock Channel Selection.
    BOOL GetClearLog() const { return m_bClearLog; }
    BOOL GetShowGcdNamesOption() const { return m_bShowGcdNamesOption; }
    BOOL GetLockChannelSelection() const { return m_bLockChannelSelection; }
    void SetLockChannelSelection(BOOL lock) { m_bLockChannelSelection = lock; }

    const CKnownNames &GetKnownNames() const { return m_knownNames; }

    // The log of the exports: a line beginning with "ERROR :" sets the error flag.
    void AddLogLine(std::string_view text) { m_log.AddLogLine(text); }
    void SetLogErrors(bool errors) { m_log.SetLogErrors(errors); }

    // The mapping set and the Configuration dialog's edits of it; each edit marks it modified,
    // so that it is saved when another file is loaded or the program ends.
    const CMappingSet &GetMappings() const { return m_mappings; }
    // Saves the set when modified (a failed save is shown), then reads the file at path.
    void LoadMappingFile(const std::string &path);
    // A copy of the mapping at the end of the set; its index.
    int AddMapping(const CVariableMapping &mapping);
    void ReplaceMapping(int index, const CVariableMapping &mapping);
    void RemoveMapping(int index);

private:
    BOOL m_bClearLog = platform::TRUE;
    BOOL m_bLockChannelSelection = platform::FALSE;
    platform::CDocTemplate *m_pXlsTemplate = nullptr;
    platform::CDocTemplate *m_pGcdTemplate = nullptr;
    CKnownNames m_knownNames;
    CMappingSet m_mappings;
    BOOL m_bShowGcdNamesOption = platform::FALSE;
    CStridekoLog m_log;
    std::string m_strKnownNamesPath;
    // The show command the program was started with (restoring the window placement).
    int m_nCmdShow = 1;

    // The options, the known names and the log's place, read at start and written at exit.
    void LoadSettings();
    void SaveSettings();

    void OnFileOpen();
    void OnConfiguration();
    void OnBatchExport();
    void OnViewLogFile();
    void OnClearLogFile();
    void OnOptions();
    void OnLockChannels();
    void OnUpdateLockChannels(platform::CCmdUI *pUI);
};

// The application object while Strideko runs.
CStridekoApp *StridekoApp();

// Registers the program's strings, menus, accelerators, toolbar and pictures with the application.
void RegisterStridekoResources(platform::CWinApp &app);

} // namespace strideko
