// Times Find as the user runs it in Seekwell's window (offscreen: the progress dialog, the result
// list growing as files are found, the sorted list at the end) against the core's Find on the
// same folder (the folder walk, the reads and the filter, with no window), in interleaved pairs
// of fresh processes (bench/PairedRuns.h), each side's own time of the Find. The tree holds 800
// C3D files in folders of 100: every other one a copy of a corpus file under 1 MB (when there is
// a corpus), the others generated.
// bench_seekwell_window [pairs]
#include "seekwell/app/CMainFrame.h"
#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/CSeekwellDoc.h"
#include "seekwell/app/CSeekwellView.h"

#include "seekwell/AnalyzeFiles.h"
#include "seekwell/CFRecords.h"
#include "seekwell/CollectC3dFiles.h"

#include "bench/BenchFigures.h"
#include "bench/PairedRuns.h"
#include "platform/base/Progress.h"
#include "platform/ui/CListCtrl.h"
#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QCheckBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using bench_figures::secondsSince;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 800;

// The filters: every file found (no lines), and the files with force plates and many channels.
const std::vector<std::string> kFilters[] = {
    {}, {"HEADER , analog, >= 16", "GROUP, FORCE_PLATFORM , 1"}};

std::string FilterText(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text.append(line).append("\r\n");
    return text;
}

// Find clicked in the window of a started Seekwell, the search window shown at 1000 x 700.
int RunWindow(int argc, char **argv, const std::string &folder, int filter)
{
    testing_support::TempDir home;
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    seekwell::CSeekwellApp app;
    if (!app.InitInstance() || !app.m_pMainWnd)
        return 1;
    auto *main = static_cast<seekwell::CMainFrame *>(app.m_pMainWnd);
    main->resize(1000, 700);
    main->show();
    QCoreApplication::processEvents();
    platform::CFrameWnd *frame = main->GetActiveFrame();
    auto *view = frame ? dynamic_cast<seekwell::CSeekwellView *>(frame->GetActiveView()) : nullptr;
    if (!view)
        return 1;
    view->GetDocument()->SetFolder(QString::fromStdString(folder));
    view->SetFilterText(FilterText(kFilters[filter]));
    view->m_pSubfolders->setChecked(true);
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    view->OnFind();
    QCoreApplication::processEvents();
    std::printf("seconds %.6f\n%d files found\n", secondsSince(start),
                view->m_pResults->GetItemCount());
    app.CloseAllDocuments();
    main->DestroyWindow();
    app.ExitInstance();
    return 0;
}

// The core's Find: the walk, the reads and the filter, the finds kept as the window keeps them.
int RunCore(const std::string &folder, int filter)
{
    const auto start = Clock::now();
    std::vector<std::string> paths;
    seekwell::CollectC3dFiles(folder, paths, true);
    std::vector<seekwell::CFRecords> found;
    seekwell::AnalyzeFiles(paths, kFilters[filter], platform::silentProgress(),
                           [&](seekwell::CFRecords &&r) { found.push_back(std::move(r)); });
    std::printf("seconds %.6f\n%zu of %zu files found\n", secondsSince(start), found.size(),
                paths.size());
    return 0;
}

// The tree: small corpus files copied in turn between generated ones; false when it failed.
bool MakeTree(const std::string &root, const std::vector<std::string> &originals)
{
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = root + "/session" + std::to_string(i / 100);
        fs::create_directories(folder);
        const std::string path = folder + "/trial" + std::to_string(i) + ".c3d";
        if (!originals.empty() && i % 2 == 0) {
            fs::copy_file(originals[static_cast<std::size_t>(i / 2) % originals.size()], path);
            continue;
        }
        testing_support::C3dBuilder b;
        b.points = static_cast<std::uint16_t>(10 + i % 30);
        b.analogChannels = static_cast<std::uint16_t>(8 + i % 16);
        b.samplesPerFrame = 10;
        b.lastFrame = 50;
        b.addStandardParameters();
        if (i % 4 == 1) {
            b.addGroup(3, "FORCE_PLATFORM");
            b.addIntParam(3, "USED", {1});
        }
        if (!b.writeFile(path))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--window") == 0)
        return RunWindow(argc, argv, argv[2], std::atoi(argv[3]) != 0 ? 1 : 0);
    if (argc == 4 && std::strcmp(argv[1], "--core") == 0)
        return RunCore(argv[2], std::atoi(argv[3]) != 0 ? 1 : 0);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 11;

    const std::string corpus = testing_support::corpusFolder() + "/c3d";
    std::vector<std::string> originals;
    if (fs::is_directory(corpus))
        for (const auto &entry : fs::directory_iterator(corpus))
            if (entry.path().extension() == ".c3d" && entry.file_size() < (1u << 20))
                originals.push_back(entry.path().string());
    std::sort(originals.begin(), originals.end());
    testing_support::TempDir tree;
    if (!MakeTree(tree.path(), originals))
        return 1;
    std::printf("Find in the window against the core's Find, %d files (%s), %d interleaved pairs "
                "of fresh processes, own times; %s\n",
                kFiles, originals.empty() ? "generated" : "generated and small corpus files", count,
                bench_figures::loadAverage().c_str());
    paired_runs::printHeading("ratio", "window", "core");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const char *titles[] = {"window / core, every file found", "window / core, force files"};
    for (int filter = 0; filter < 2; ++filter) {
        const std::string f = std::to_string(filter);
        const paired_runs::Pairs p = paired_runs::runPairs({self, "--window", tree.path(), f},
                                                           {self, "--core", tree.path(), f}, count,
                                                           &paired_runs::Run::inside);
        if (!p.ok) {
            std::fprintf(stderr, "a child process failed\n");
            return 1;
        }
        paired_runs::printPairs(titles[filter], p, &paired_runs::Run::inside, "<= 1.5");
    }
    return 0;
}
