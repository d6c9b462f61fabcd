// Kinora as a user starts it on a file (`kinora FILE`), up to the first paint of the C3D
// window's table; then it prints "seconds S" (from entering main) and exits at once, as the
// fresh-process benchmarks need. Runs as the program does, offscreen; bench_fresh_process starts
// it once a run.
#include "bench/PairedRuns.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CKinoraApp.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const auto g_start = std::chrono::steady_clock::now();

// Sees every paint; the first one of a widget inside a C3D table ends the program right after
// it is done.
class FirstTablePaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_bSeen)
            return false;
        for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget())
            if (dynamic_cast<kinora::CC3dListView *>(w)) {
                m_bSeen = true;
                QTimer::singleShot(0, [] { paired_runs::reportSecondsAndExit(g_start); });
                break;
            }
        return false;
    }

private:
    bool m_bSeen = false;
};

} // namespace

int main(int argc, char **argv)
{
    kinora::PrereadCommandLineFile(argc, argv);
    QApplication qtApp(argc, argv);
    FirstTablePaint watch;
    qtApp.installEventFilter(&watch);
    kinora::CKinoraApp app;
    platform::CWinApp::AfxWinMain(argc, argv, app);
    std::fprintf(stderr, "the C3D window's table was never painted\n");
    return 1;
}
