// Times Kinora's DST window on a generated 50 MB GCD file: from the open command to the first
// plot painted (read with the progress dialog, tree built, the first averaged section selected
// and its plot pane painted), against the reader alone.
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/models/CGcd.h"

#include "bench/GcdBench.h"
#include "bench/PairedRuns.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"
#include "platform/ui/CFrameWnd.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times only Open, not the object's construction or SetFileName; messages go nowhere and progress
// goes to the given sink, which is silent unless the caller passes one.
double timeReader(const std::string &path,
                  platform::ProgressSink &progress = platform::silentProgress())
{
    kinora::CGcd gcd(platform::silentMessages(), progress);
    gcd.SetFileName(path);
    const auto start = Clock::now();
    gcd.Open();
    return seconds(start);
}

// Open through the application, select the first numeric section and paint its plots.
double timeWindow(kinora::CKinoraApp &app, const std::string &path, std::size_t &sections)
{
    // The clock starts before the open command, so the figure covers reading, building the tree,
    // selecting a section and painting its plots.
    const auto start = Clock::now();
    auto *doc = dynamic_cast<kinora::CDstDoc *>(app.OpenDocumentFile(QString::fromStdString(path)));
    if (!doc)
        return -1.0;
    // With KVQ_BENCH_STEPS set, the stage times are printed from the same start, so they add up
    // toward the final figure.
    if (std::getenv("KVQ_BENCH_STEPS"))
        std::printf("    opened %.3f s\n", seconds(start));
    kinora::CDstLeftView *tree = nullptr;
    // The first view that is a CDstLeftView is taken; the loop stops there.
    for (platform::CView *view : doc->GetViews())
        if ((tree = dynamic_cast<kinora::CDstLeftView *>(view)))
            break;
    // The first numeric section: item 2 under the root (after the reference list).
    QTreeWidgetItem *root = tree->GetTreeCtrl().topLevelItem(0);
    tree->GetTreeCtrl().setCurrentItem(root->child(1));
    auto *plots = dynamic_cast<kinora::CDstDataView *>(doc->GetRightView());
    if (!plots)
        return -1.0;
    if (std::getenv("KVQ_BENCH_STEPS"))
        std::printf("    selected %.3f s\n", seconds(start));
    // repaint paints at once, and processEvents then runs what the selection and painting left
    // queued, so that work is timed too.
    plots->m_pPlotPane->repaint();
    QApplication::processEvents();
    const double elapsed = seconds(start);
    // The section count is read after the clock stops, so it adds nothing to the timed span.
    sections = doc->GetGcd().GetSections().size();
    // Closing and flushing events fall outside the timed span and leave no document open for the
    // next run.
    doc->OnCloseDocument();
    QApplication::processEvents();
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A profile of its own, so that the benchmark leaves the user's settings alone.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("kvq-dst-bench-" + std::to_string(getpid()));
    // The process id in the folder name keeps simultaneous runs from sharing a profile.
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    QApplication qt(argc, argv);
    kinora::CKinoraApp app;
    // An empty command line keeps InitInstance from opening a file of its own.
    app.SetCommandLine({});
    if (!app.InitInstance())
        return 1;
    app.m_pMainWnd->resize(1200, 800);

    const std::string text = gcd_bench::GenerateGcd();
    const std::string path = (home / "walk.gcd").string();
    if (platform::saveFileAtomically(path, text, false) != platform::FileError::None) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    // Megabytes from the text's length: for example 52,428,800 bytes / 1,048,576 = 50.0.
    const double megabytes = static_cast<double>(text.size()) / (1 << 20);
    constexpr int runs = 7;
    // 1e9 seconds is larger than any run, so the first run's time always becomes the best.
    double readerBest = 1e9;
    double windowBest = 1e9;
    std::vector<double> ratios;
    std::size_t sections = 0;
    for (int run = 0; run < runs; ++run) {
        const double reader = timeReader(path);
        readerBest = std::min(readerBest, reader);
        // This extra read with the application's progress dialog is only printed; it enters
        // neither the best time nor the ratios.
        if (std::getenv("KVQ_BENCH_STEPS"))
            std::printf("    reader with the progress dialog %.3f s\n",
                        timeReader(path, app.GetProgressSink()));
        const double window = timeWindow(app, path, sections);
        if (window < 0.0) {
            std::fprintf(stderr, "the window did not show the plots\n");
            return 1;
        }
        windowBest = std::min(windowBest, window);
        // Each ratio pairs a window run with the reader run just before it: 2.4 s / 0.8 s gives
        // 3.0.
        ratios.push_back(window / reader);
    }
    app.ExitInstance();
    std::filesystem::remove_all(home);
    std::printf("DST open to first plot: %.1f MB, %zu sections, best of %d runs\n", megabytes,
                sections, runs);
    std::printf("  reader alone:         %.3f s\n", readerBest);
    // The headline ratio is best over best, so it can differ from the spread of per-run ratios
    // printed beside it.
    std::printf("  open to first plot:   %.3f s (%.2f x the reader; %s)\n", windowBest,
                windowBest / readerBest, paired_runs::ratioSpread(ratios).c_str());
    return 0;
}
