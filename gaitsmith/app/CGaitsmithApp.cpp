// Gaitsmith's application object.
#include "gaitsmith/app/CGaitsmithApp.h"

#include "gaitsmith/CGcdAverage.h"
#include "gaitsmith/app/CAboutDlg.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/CGcdView.h"
#include "gaitsmith/app/CMainFrame.h"
#include "gaitsmith/app/GaitsmithText.h"
#include "gaitsmith/app/Resource.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/Text.h"

#include "platform/base/Registry.h"

#include <QCoreApplication>
#include <QDir>

namespace gaitsmith {

using namespace platform;

namespace {

// The long operations share these progress settings through CProgressOperations, with message
// bytes decoded by FromMessageBytes.
const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 232, 95, IDS_PROGRESS_CAPTION};
// A step shows the dialog's own percent of the range it was given.
const common::ProgressStyle kProgressStyle{.decode = &platform::FromMessageBytes,
                                           .step = common::ProgressStyle::Step::DialogPercent,
                                           .bHundredFirst = true,
                                           .range = common::ProgressStyle::Range::BarAndDialog};

} // namespace

QString DefaultFolder()
{
    return QDir::homePath() + "/";
}

CGaitsmithApp *GaitsmithApp()
{
    // Null when the running application object is not a CGaitsmithApp, which is why callers check
    // the result.
    return dynamic_cast<CGaitsmithApp *>(AfxGetApp());
}

CGaitsmithApp::CGaitsmithApp()
    : CSuiteApp({"Gaitsmith", &RegisterGaitsmithResources, &common::ShowModalDialog<CAboutDlg>,
                 ID_HOME_PAGE}),
      CProgressOperations(kProgressTemplate, kProgressStyle)
{}

BOOL CGaitsmithApp::InitInstance()
{
    LoadProfile(0);
    // Settings are loaded before the template is added, so the new document made by
    // ProcessShellCommand already finds m_strExportDir, which CGcdDoc::OnNewDocument reads.
    LoadSettings();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CGcdDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CGcdView)));
    RegisterExePath();
    // Always processed, so that the program starts with a new, empty document; no file is
    // opened from the command line.
    CCommandLineInfo cmdInfo;
    // Start-up ends with FALSE when the shell command fails or no main window was created.
    if (!ProcessShellCommand(cmdInfo) || !m_pMainWnd)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CGaitsmithApp::ExitInstance()
{
    // Saving before the base exit lets the folders and options chosen during the run reach the
    // profile.
    SaveSettings();
    return CWinApp::ExitInstance();
}

void CGaitsmithApp::LoadSettings()
{
    // Raw profile integers pass through the FromProfile converters. Missing entries give 0
    // decimals, resolution 3 and DefaultFolder() for both folders, and any non-zero Reference
    // becomes TRUE.
    m_nGaitCycleDecimals =
        GaitCycleDecimalsFromProfile(GetProfileInt(kSectionExport, "GaitCycle", 0));
    m_strExportDir = GetProfileString(kSectionExport, "Dir", DefaultFolder());
    m_strSaveDir = GetProfileString(kSectionExport, "SaveDir", DefaultFolder());
    m_nResolution = ResolutionFromProfile(GetProfileInt(kSectionAverage, "Resolution", 3));
    m_bReference = GetProfileInt(kSectionAverage, "Reference", 0) != 0 ? TRUE : FALSE;
}

void CGaitsmithApp::SaveSettings()
{
    // Writes back the same keys LoadSettings reads, with Reference stored as 1 or 0.
    WriteProfileInt(kSectionExport, "GaitCycle", m_nGaitCycleDecimals);
    WriteProfileString(kSectionExport, "Dir", m_strExportDir);
    WriteProfileString(kSectionExport, "SaveDir", m_strSaveDir);
    WriteProfileInt(kSectionAverage, "Resolution", m_nResolution);
    WriteProfileInt(kSectionAverage, "Reference", m_bReference ? 1 : 0);
}

void CGaitsmithApp::RegisterExePath()
{
    QString folder = QCoreApplication::applicationDirPath();
    // A separator is added only when missing, so "/opt/gs" and "/opt/gs/" both give "/opt/gs/"
    // before the program file name.
    if (!folder.endsWith('/'))
        folder += '/';
    const std::string value = (folder + kProgramFileName).toStdString();
    // The key is created when absent; if it neither exists nor can be created, nothing is written.
    if (!Registry::keyExists(Hive::LocalMachine, kGaitsmithKey) &&
        !Registry::createKey(Hive::LocalMachine, kGaitsmithKey))
        return;
    Registry::setString(Hive::LocalMachine, kGaitsmithKey, "Exe", value);
}

std::string CGaitsmithApp::RemoveSidePrefix(const std::string &name)
{
    return gaitsmith::RemoveSidePrefix(name);
}

} // namespace gaitsmith
