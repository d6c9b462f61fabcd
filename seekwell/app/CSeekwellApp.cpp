// Seekwell's application object.
#include "seekwell/app/CSeekwellApp.h"

#include "seekwell/app/CAboutDlg.h"
#include "seekwell/app/CChildFrame.h"
#include "seekwell/app/CMainFrame.h"
#include "seekwell/app/CSeekwellDoc.h"
#include "seekwell/app/CSeekwellView.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/Text.h"

#include "platform/base/AppPaths.h"
#include "platform/base/NumberText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace seekwell {

using namespace platform;

namespace {

const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 304, 79, IDS_PROGRESS_CAPTION};

// The analysis reports through this; it drives the application's progress operations.
class SeekwellProgressSink : public platform::ProgressSink
{
public:
    explicit SeekwellProgressSink(CSeekwellApp &app) : m_app(app) {}
    void beginProgress(int lower, int upper, int, bool showCancel, std::string_view text) override
    {
        m_app.BeginProgress(showCancel ? TRUE : FALSE, FromWindows1252(text));
        m_app.SetProgressRange(lower, upper);
    }
    void setProgressRange(int lower, int upper) override { m_app.SetProgressRange(lower, upper); }
    void setProgressPos(int pos) override { m_app.SetProgressPos(pos); }
    void stepProgress() override { m_app.StepProgress(); }
    void setProgressText(std::string_view text) override
    {
        m_app.SetProgressText(FromWindows1252(text));
    }
    bool isProgressCancelled() override { return m_app.IsProgressCancelled() != FALSE; }
    void endProgress() override { m_app.EndProgress(); }

private:
    CSeekwellApp &m_app;
};

} // namespace

CSeekwellApp *SeekwellApp()
{
    return dynamic_cast<CSeekwellApp *>(AfxGetApp());
}

CSeekwellApp::CSeekwellApp()
    : CWinApp("Seekwell"), m_dlgProgress(IDS_PROGRESS_CAPTION, kProgressTemplate),
      m_pProgressSink(std::make_unique<SeekwellProgressSink>(*this))
{
    AfxSetResourceProgram(AfxProgram::Seekwell);
    RegisterSeekwellResources(*this);
    OnCommand(ID_FILE_NEW, &CSeekwellApp::OnFileNew);
    OnCommand(ID_FILE_OPEN, &CSeekwellApp::OnFileOpen);
    OnCommand(ID_FILE_PRINT_SETUP, &CSeekwellApp::OnFilePrintSetup);
    OnCommand(ID_APP_ABOUT, &CSeekwellApp::OnAppAbout);
    OnCommand(ID_HOME_PAGE, &CSeekwellApp::OnHomePage);
}

CSeekwellApp::~CSeekwellApp()
{
    EndProgress();
}

BOOL CSeekwellApp::InitInstance()
{
    SetRegistryKey("KVQ");
    LoadStdProfileSettings(4);
    LoadKnownNames();

    AddDocTemplate(new CMultiDocTemplate(IDR_SEARCHTYPE, RUNTIME_CLASS(CSeekwellDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CSeekwellView)));

    auto *frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;

    // Always carried out: with no argument Seekwell starts with a new search.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->UpdateWindow();
    return TRUE;
}

int CSeekwellApp::ExitInstance()
{
    // Kept in the user's folder (a program folder is not writable), replaced atomically so
    // that a failed write keeps the list saved last; failures are silent.
    m_knownNames.Save(keptFileForWriting("Seekwell", kKnownNamesFile));
    m_knownNames.m_arKnownNames.clear();
    return CWinApp::ExitInstance();
}

void CSeekwellApp::LoadKnownNames()
{
    m_knownNames.Load(keptFileForReading("Seekwell", kKnownNamesFile));
}

void CSeekwellApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CSeekwellApp::OnHomePage()
{
    AfxOpenWebPage(kHomePageUrl);
}

void CSeekwellApp::BeginProgress(BOOL showCancel, const QString &text)
{
    // One dialog at a time: a second Begin first ends the first.
    EndProgress();
    if (!m_dlgProgress.Create())
        return;
    m_bProgressShown = TRUE;
    // No range yet: SetProgressRange gives the bar.
    m_dlgProgress.Prepare(-1, -1, 10, showCancel != FALSE, text);
}

void CSeekwellApp::SetProgressRange(int lower, int upper)
{
    if (!m_bProgressShown)
        return;
    QProgressBar &bar = m_dlgProgress.GetProgressCtrl();
    QLabel &percent = m_dlgProgress.GetPercentLabel();
    const bool known = lower >= 0 && upper >= 0;
    if (known) {
        bar.setRange(lower, upper);
        m_dlgProgress.SetStep(1);
    } else {
        bar.setRange(0, 100);
        m_dlgProgress.SetStep(10);
    }
    bar.setValue(bar.minimum());
    bar.setVisible(known);
    bar.setEnabled(known);
    percent.setVisible(known);
    percent.setEnabled(known);
}

void CSeekwellApp::ShowPercent(int pos)
{
    const QProgressBar &bar = m_dlgProgress.GetProgressCtrl();
    const int span = bar.maximum() - bar.minimum();
    // An empty range (no files found) shows no figure rather than a division by zero.
    if (span <= 0)
        return;
    const double percent = static_cast<double>(pos) / span * 100.0;
    m_dlgProgress.GetPercentLabel().setText(
        QString::fromStdString(platform::formatv("%.0f%%", percent)));
}

void CSeekwellApp::StepProgress()
{
    if (!m_bProgressShown)
        return;
    m_dlgProgress.StepIt();
    ShowPercent(m_dlgProgress.GetProgressCtrl().value());
}

void CSeekwellApp::SetProgressPos(int pos)
{
    if (!m_bProgressShown)
        return;
    m_dlgProgress.SetPos(pos);
    ShowPercent(pos);
}

BOOL CSeekwellApp::IsProgressCancelled()
{
    return m_bProgressShown ? m_dlgProgress.IsCancelled() : FALSE;
}

void CSeekwellApp::SetProgressText(const QString &text)
{
    if (m_bProgressShown)
        m_dlgProgress.SetStatus(text);
}

void CSeekwellApp::EndProgress()
{
    if (!m_bProgressShown)
        return;
    m_dlgProgress.DestroyWindow();
    m_bProgressShown = FALSE;
}

} // namespace seekwell
