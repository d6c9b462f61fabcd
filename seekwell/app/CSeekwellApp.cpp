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

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

namespace seekwell {

using namespace platform;

namespace {

const common::CProgressDlg::Template kProgressTemplate{IDD_PROGRESS, 304, 79, IDS_PROGRESS_CAPTION};
// A range reported by the analysis shows the bar and steps by one.
const common::ProgressStyle kProgressStyle{.decode = &platform::FromWindows1252,
                                           .range = common::ProgressStyle::Range::Shown};

// The stack of a painting thread: its share of a fill needs a few kilobytes.
constexpr int kPaintingStack = 512 * 1024;
// The painting threads under a limit of the address space: each thread may reserve an
// allocation arena of its own (64 MB of addresses), and painting needs no more than a share or
// two at a time.
constexpr int kLimitedPaintingThreads = 2;

// Qt's raster painting splits a large fill among the threads of the global pool and waits for
// every share. A thread the pool cannot make (the address space limited and used up) takes its
// share with it, and the painting waits for ever. So the pool's threads are all made now, with
// small stacks, and kept for the whole run: painting never needs a new one. Those that could be
// made are the pool; false when not one could, painting could then not go on.
bool StartPaintingThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setStackSize(kPaintingStack);
    pool->setExpiryTimeout(-1);
    rlimit limit{};
    const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const int all = std::max(1, pool->maxThreadCount());
    const int wanted = limited ? std::min(all, kLimitedPaintingThreads) : all;
    // Each task holds its thread until all are running (or it is clear that some never will), so
    // that every task gets a thread of its own.
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < wanted; ++i)
        pool->start([started, release] {
            started->release();
            release->acquire();
        });
    int running = 0;
    while (running < wanted && started->tryAcquire(1, 2000))
        ++running;
    release->release(wanted);
    pool->setMaxThreadCount(std::max(1, running));
    return running > 0;
}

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
    if (!StartPaintingThreads()) {
        AfxMessageBox("Not enough memory to start Seekwell.", MB_OK | MB_ICONSTOP);
        return FALSE;
    }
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
