// Times Gaitsmith's averaging: 200 files of one patient, each with 100 numeric sections of 101
// rows x 3 values (left and right curves), read, grouped, averaged and written as one file.
#include "gaitsmith/CGcdAverage.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 200;
constexpr int kSections = 100;
constexpr int kRows = 101;

std::string generate(unsigned seed)
{
    std::string text = "#!DST-2.0 GCD-1.0 generated trial\r\n$REFERENCE\r\n";
    text += platform::formatv("trial%u.gcd\r\n", seed);
    for (int s = 0; s < kSections; ++s) {
        text += platform::formatv(s % 2 ? "!RightVariable%d-3\r\n" : "!LeftVariable%d-3\r\n", s);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1103515245u + 12345u;
                text += platform::formatFixed(
                    (static_cast<int>(seed >> 8) % 360000) / 1000.0 - 180.0, 3);
                text += c < 2 ? " " : "\r\n";
            }
        }
    }
    return text;
}

// Stands in for the progress dialog and counts what it is told.
class CountingProgress : public platform::ProgressSink
{
public:
    void beginProgress(int, int, int, bool, std::string_view) override { ++begins; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int) override { ++calls; }
    void stepProgress() override { ++calls; }
    void setProgressText(std::string_view) override { ++calls; }
    bool isProgressCancelled() override { return false; }
    void endProgress() override {}
    long calls = 0;
    int begins = 0;
};

} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("bench-gaitsmith-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::string> paths;
    std::uintmax_t bytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = (folder / platform::formatv("trial%03d.gcd", i)).string();
        const std::string text = generate(static_cast<unsigned>(i + 1));
        bytes += text.size();
        if (platform::saveFileAtomically(path, text, false) != platform::FileError::None) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        paths.push_back(path);
    }
    gaitsmith::AverageOptions options;
    options.bReference = true;
    CountingProgress progress;
    const std::string output = (folder / "average.gcd").string();
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!gaitsmith::AverageFiles(paths, output, options, platform::silentMessages(),
                                     progress)) {
            std::fprintf(stderr, "averaging failed\n");
            return 1;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = seconds < best ? seconds : best;
    }
    const auto written = fs::file_size(output);
    std::printf("Gaitsmith averaging: %d files x %d sections x %d rows x 3 values "
                "(%.1f MB input)\n",
                kFiles, kSections, kRows, static_cast<double>(bytes) / (1 << 20));
    std::printf("  best of 3: %.3f s (%.1f MB/s), output %.1f KB, %ld progress calls\n", best,
                static_cast<double>(bytes) / (1 << 20) / best, static_cast<double>(written) / 1024,
                progress.calls / 3);
    fs::remove_all(folder);
    return 0;
}
