// One start-up of bench_startup (which starts it, once a run): a program of the suite started
// as its main starts it (with no file), or the floor, a minimal Qt Widgets program (an
// application and an empty main window shown). At the first idle moment after the first paint
// of a window, the moment its user could act, it prints "seconds S" (from entering main) and
// ends at once. Which program it is comes from KVQ_STARTUP_PROGRAM, one executable each.
#include "bench/PairedRuns.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#if KVQ_STARTUP_PROGRAM == 1
#include "kinora/app/CKinoraApp.h"
#elif KVQ_STARTUP_PROGRAM == 2
#include "stavlo/app/CStavloApp.h"
#elif KVQ_STARTUP_PROGRAM == 3
#include "gaitsmith/app/CGaitsmithApp.h"
#elif KVQ_STARTUP_PROGRAM == 4
#include "strideko/app/CStridekoApp.h"
#elif KVQ_STARTUP_PROGRAM == 5
#include "seekwell/app/CSeekwellApp.h"
#else
#include <QMainWindow>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const auto g_start = std::chrono::steady_clock::now();

// Sees every event; after the first paint of a window the event loop's next wait for events
// ends the program.
class FirstIdle : public QObject
{
public:
    FirstIdle()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    if (!m_bPainted)
                        return;
                    paired_runs::reportSecondsAndExit(g_start);
                });
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QWidget *>(watched))
            m_bPainted = true;
        return false;
    }

private:
    bool m_bPainted = false;
};

} // namespace

int main(int argc, char **argv)
{
#if KVQ_STARTUP_PROGRAM == 1
    kinora::PrereadCommandLineFile(argc, argv);
#endif
    QApplication qtApp(argc, argv);
    FirstIdle watch;
    qtApp.installEventFilter(&watch);
#if KVQ_STARTUP_PROGRAM == 1
    kinora::CKinoraApp app;
#elif KVQ_STARTUP_PROGRAM == 2
    stavlo::CStavloApp app;
#elif KVQ_STARTUP_PROGRAM == 3
    gaitsmith::CGaitsmithApp app;
#elif KVQ_STARTUP_PROGRAM == 4
    strideko::CStridekoApp app;
#elif KVQ_STARTUP_PROGRAM == 5
    seekwell::CSeekwellApp app;
#endif
#if KVQ_STARTUP_PROGRAM >= 1 && KVQ_STARTUP_PROGRAM <= 5
    platform::CWinApp::AfxWinMain(argc, argv, app);
#else
    QMainWindow window;
    window.show();
    QApplication::exec();
#endif
    std::fprintf(stderr, "the program ended before its first idle moment\n");
    return 1;
}
