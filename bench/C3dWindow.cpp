// Times opening the large generated C3D file (1,300 points and 64 analog channels at 10 samples
// a frame, 17,000 frames) in Kinora's window until its largest sample table (a channel's: frame,
// event and ten samples a row) is filled and painted, against the reader's Open alone. Runs
// offscreen, with a profile of its own.
#include "bench/KinoraBench.h"
#include "bench/PairedRuns.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/models/CC3d.h"

#include "platform/base/NumberText.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "testing/C3dBuilder.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 7;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void print(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// Open to the first shown channel table; negative when the window did not come up.
double openInWindow(kinora::CKinoraApp &app, const std::string &path, int &rows)
{
    using namespace kinora;
    const auto start = Clock::now();
    auto *doc = dynamic_cast<CC3dDoc *>(app.OpenDocumentFile(QString::fromStdString(path)));
    if (!doc)
        return -1.0;
    doc->SetPlots(platform::FALSE);
    CC3dLeftView *tree = nullptr;
    for (platform::CView *view : doc->GetViews())
        if (auto *t = dynamic_cast<CC3dLeftView *>(view))
            tree = t;
    if (!tree)
        return -1.0;
    static_cast<platform::CMDIChildWnd *>(tree->GetParentFrame())->GetSubWindow()->showMaximized();
    platform::CTreeCtrl &items = tree->GetTreeCtrl();
    items.SelectItem(items.topLevelItem(2)->child(0)); // the first analog channel
    CC3dListView *table = nullptr;
    for (platform::CView *view : doc->GetViews())
        if (auto *t = dynamic_cast<CC3dListView *>(view))
            table = t;
    if (!table)
        return -1.0;
    table->GetListCtrl().viewport()->repaint();
    QCoreApplication::processEvents();
    const double elapsed = seconds(start);
    rows = table->GetListCtrl().GetItemCount();
    doc->OnCloseDocument();
    QCoreApplication::processEvents();
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    std::string folder =
        (std::filesystem::temp_directory_path() / "kvq-c3d-window-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        print("cannot create a temporary folder\n");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    const std::string path = folder + "/analog.c3d";
    if (!testing_support::C3dBuilder::largeAnalogFile().writeFile(path)) {
        print("cannot write the file\n");
        return 1;
    }
    const double megabytes = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    print(platform::formatv("C3D window benchmark: %.1f MB, 1,300 points, 64 channels x 10 "
                            "samples, 17,000 frames (%ld processors online)\n",
                            megabytes, sysconf(_SC_NPROCESSORS_ONLN)));

    kinora::CKinoraApp app;
    if (!app.InitInstance()) {
        print("  the application did not start\n");
        return 1;
    }
    // The reader and the window in turn, so that each run's ratio meets the machine as it was.
    std::vector<double> reads, windows, ratios;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        {
            kinora::CC3d c3d;
            if (!kinora_bench::TimedOpen(c3d, path, reads))
                return 1;
        }
        const double t = openInWindow(app, path, rows);
        if (t < 0) {
            print("  the window did not show the table\n");
            return 1;
        }
        windows.push_back(t);
        ratios.push_back(t / reads.back());
    }
    const double read = *std::min_element(reads.begin(), reads.end());
    const double window = *std::min_element(windows.begin(), windows.end());
    print(platform::formatv("  reader's Open alone:           %.3f s (best of %d)\n", read, kRuns));
    print(
        platform::formatv("  open to the shown table (%d rows): %.3f s = %.2f x the reader (%s)\n",
                          rows, window, window / read, paired_runs::ratioSpread(ratios).c_str()));
    app.ExitInstance();
    std::filesystem::remove_all(folder);
    return 0;
}
