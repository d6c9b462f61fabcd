// Gaitsmith's application object.
#include "gaitsmith/app/CGaitsmithApp.h"

#include "gaitsmith/CGcdAverage.h"
#include "gaitsmith/app/CAboutDlg.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/CGcdView.h"
#include "gaitsmith/app/CMainFrame.h"
#include "gaitsmith/app/GaitsmithText.h"
#include "gaitsmith/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"
#include "platform/base/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace gaitsmith {

using namespace platform;

namespace {

const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 186, 79, IDS_PROGRESS_CAPTION};

// Model code reports through this; it drives the application's progress operations.
class GaitsmithProgressSink : public platform::ProgressSink
{
public:
    explicit GaitsmithProgressSink(CGaitsmithApp &app) : m_app(app) {}
    void beginProgress(int lower, int upper, int step, bool showCancel,
                       std::string_view text) override
    {
        m_app.BeginProgress(lower, upper, step, showCancel ? TRUE : FALSE, FromMessageBytes(text));
    }
    void setProgressRange(int lower, int upper) override
    {
        if (m_app.m_bProgressShown) {
            m_app.m_dlgProgress.GetProgressCtrl().setRange(lower, upper);
            m_app.m_dlgProgress.m_nLower = lower;
            m_app.m_dlgProgress.m_nUpper = upper;
        }
    }
    void setProgressPos(int pos) override { m_app.SetProgressPos(pos); }
    void stepProgress() override { m_app.StepProgress(); }
    void setProgressText(std::string_view text) override
    {
        m_app.SetProgressText(FromMessageBytes(text));
    }
    bool isProgressCancelled() override { return m_app.IsProgressCancelled() != FALSE; }
    void endProgress() override { m_app.EndProgress(); }

private:
    CGaitsmithApp &m_app;
};

} // namespace

QString DefaultFolder()
{
    return QDir::homePath() + "/";
}

CGaitsmithApp *GaitsmithApp()
{
    return dynamic_cast<CGaitsmithApp *>(AfxGetApp());
}

CGaitsmithApp::CGaitsmithApp()
    : CWinApp("Gaitsmith"), m_dlgProgress(IDS_PROGRESS_CAPTION, kProgressTemplate),
      m_pProgressSink(std::make_unique<GaitsmithProgressSink>(*this))
{
    AfxSetResourceProgram(AfxProgram::Gaitsmith);
    RegisterGaitsmithResources(*this);
    OnCommand(ID_APP_ABOUT, &CGaitsmithApp::OnAppAbout);
    OnCommand(ID_HOME_PAGE, &CGaitsmithApp::OnHomePage);
}

CGaitsmithApp::~CGaitsmithApp()
{
    EndProgress();
}

BOOL CGaitsmithApp::InitInstance()
{
    SetRegistryKey("KVQ");
    LoadStdProfileSettings(0);
    LoadSettings();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CGcdDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CGcdView)));
    RegisterExePath();
    // Always processed, so that the program starts with a new, empty document; no file is
    // opened from the command line.
    CCommandLineInfo cmdInfo;
    if (!ProcessShellCommand(cmdInfo) || !m_pMainWnd)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CGaitsmithApp::ExitInstance()
{
    SaveSettings();
    return CWinApp::ExitInstance();
}

void CGaitsmithApp::LoadSettings()
{
    m_nGaitCycleDecimals =
        GaitCycleDecimalsFromProfile(GetProfileInt(kSectionExport, "GaitCycle", 0));
    m_strExportDir = GetProfileString(kSectionExport, "Dir", DefaultFolder());
    m_strSaveDir = GetProfileString(kSectionExport, "SaveDir", DefaultFolder());
    m_nResolution = ResolutionFromProfile(GetProfileInt(kSectionAverage, "Resolution", 3));
    m_bReference = GetProfileInt(kSectionAverage, "Reference", 0) != 0 ? TRUE : FALSE;
}

void CGaitsmithApp::SaveSettings()
{
    WriteProfileInt(kSectionExport, "GaitCycle", m_nGaitCycleDecimals);
    WriteProfileString(kSectionExport, "Dir", m_strExportDir);
    WriteProfileString(kSectionExport, "SaveDir", m_strSaveDir);
    WriteProfileInt(kSectionAverage, "Resolution", m_nResolution);
    WriteProfileInt(kSectionAverage, "Reference", m_bReference ? 1 : 0);
}

void CGaitsmithApp::RegisterExePath()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith('/'))
        folder += '/';
    const std::string value = (folder + kProgramFileName).toStdString();
    if (!Registry::keyExists(Hive::LocalMachine, kGaitsmithKey) &&
        !Registry::createKey(Hive::LocalMachine, kGaitsmithKey))
        return;
    Registry::setString(Hive::LocalMachine, kGaitsmithKey, "Exe", value);
}

void CGaitsmithApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CGaitsmithApp::OnHomePage()
{
    AfxOpenWebPage(kHomePageUrl);
}

std::string CGaitsmithApp::RemoveSidePrefix(const std::string &name)
{
    return gaitsmith::RemoveSidePrefix(name);
}

void CGaitsmithApp::BeginProgress(int lower, int upper, int step, BOOL showCancel,
                                  const QString &text)
{
    // One dialog at a time: a second Begin first ends the first.
    EndProgress();
    if (!m_dlgProgress.Create())
        return;
    m_bProgressShown = TRUE;
    m_dlgProgress.Prepare(lower, upper, step, showCancel != FALSE, text);
}

void CGaitsmithApp::StepProgress()
{
    if (m_bProgressShown)
        m_dlgProgress.StepIt();
}

void CGaitsmithApp::SetProgressPos(int pos)
{
    if (!m_bProgressShown)
        return;
    m_dlgProgress.SetPos(pos);
    const QProgressBar &bar = m_dlgProgress.GetProgressCtrl();
    const long long span = static_cast<long long>(bar.maximum()) - bar.minimum();
    if (span == 0)
        return;
    const double percent = static_cast<double>(pos) * 100.0 / static_cast<double>(span);
    m_dlgProgress.GetPercentLabel().setText(
        QString::fromStdString(platform::formatv("%.0f%%", percent)));
}

BOOL CGaitsmithApp::IsProgressCancelled()
{
    return m_bProgressShown ? m_dlgProgress.IsCancelled() : FALSE;
}

void CGaitsmithApp::SetProgressText(const QString &text)
{
    if (m_bProgressShown)
        m_dlgProgress.SetStatus(text);
}

void CGaitsmithApp::EndProgress()
{
    if (!m_bProgressShown)
        return;
    m_dlgProgress.DestroyWindow();
    m_bProgressShown = FALSE;
}

} // namespace gaitsmith
