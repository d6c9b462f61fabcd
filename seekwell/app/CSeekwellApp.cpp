// Seekwell's application object.
#include "seekwell/app/CSeekwellApp.h"

#include "seekwell/app/CAboutDlg.h"
#include "seekwell/app/CChildFrame.h"
#include "seekwell/app/CMainFrame.h"
#include "seekwell/app/CSeekwellDoc.h"
#include "seekwell/app/CSeekwellView.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/Text.h"

#include "platform/base/AppPaths.h"

namespace seekwell {

using namespace platform;

namespace {

const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 304, 79, IDS_PROGRESS_CAPTION};
// A range reported by the analysis shows the bar and steps by one.
const common::ProgressStyle kProgressStyle{.decode = &platform::FromWindows1252,
                                           .range = common::ProgressStyle::Range::Shown};

} // namespace

CSeekwellApp *SeekwellApp()
{
    return dynamic_cast<CSeekwellApp *>(AfxGetApp());
}

CSeekwellApp::CSeekwellApp()
    : CSuiteApp({"Seekwell", &RegisterSeekwellResources, &common::ShowModalDialog<CAboutDlg>,
                 ID_HOME_PAGE}),
      CProgressOperations(kProgressTemplate, kProgressStyle)
{
    // Print Setup is the framework's own (the application object answers it already).
    OnCommand(ID_FILE_NEW, &CSeekwellApp::OnFileNew);
    OnCommand(ID_FILE_OPEN, &CSeekwellApp::OnFileOpen);
}

BOOL CSeekwellApp::InitInstance()
{
    LoadProfile(4);
    LoadKnownNames();

    AddMultiDocTemplate(IDR_SEARCHTYPE, RUNTIME_CLASS(CSeekwellDoc), RUNTIME_CLASS(CChildFrame),
                        RUNTIME_CLASS(CSeekwellView));

    // With no argument Seekwell starts with a new search.
    return StartMainFrame(new CMainFrame, IDR_MAINFRAME, true);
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

void CSeekwellApp::BeginProgress(BOOL showCancel, const QString &text)
{
    CProgressOperations::BeginProgress(-1, -1, 10, showCancel, text);
}

} // namespace seekwell
