// Times Kinora's DST/GCD reader on a generated 50 MB GCD file, with and without progress.
#include "kinora/models/CGcd.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t targetBytes = std::size_t(50) << 20;

// Gait-cycle curves of 101 samples with 3 components, averaged ones with deviations, single
// temporal values and a reference list, written as the editor writes values ("%.8f ").
std::string generate()
{
    std::string text = "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith\r\n$REFERENCE\r\ntrial01.gcd\r\n";
    unsigned seed = 12345;
    int section = 0;
    while (text.size() < targetBytes) {
        const bool averaged = section % 3 == 0;
        text += platform::formatv(averaged ? "!LeftVariable%d-3 12\r\n" : "!RightVariable%d-3\r\n",
                                  section);
        const int perRow = averaged ? 6 : 3;
        for (int r = 0; r < 101; ++r) {
            for (int c = 0; c < perRow; ++c) {
                seed = seed * 1103515245u + 12345u;
                const double value = (static_cast<int>(seed >> 8) % 360000) / 1000.0 - 180.0;
                text += platform::formatFixed(value, 8);
                text += ' ';
            }
            text += "\r\n";
        }
        text += platform::formatv("!LeftCadence%d\r\n%.3f\r\n", section, 100.0 + section % 30);
        ++section;
    }
    return text;
}

// Stands in for the progress dialog: keeps what it is told so the calls cannot be optimised
// away, as cheaply as a dialog that only repaints when its position changes.
class CountingProgress : public platform::ProgressSink
{
public:
    void beginProgress(int, int upper, int, bool, std::string_view) override { m_upper = upper; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int pos) override
    {
        ++calls;
        m_pos = pos;
    }
    void stepProgress() override {}
    void setProgressText(std::string_view text) override
    {
        ++calls;
        m_last.assign(text);
    }
    bool isProgressCancelled() override
    {
        ++calls;
        return false;
    }
    void endProgress() override {}
    long calls = 0;

private:
    int m_upper = 0;
    int m_pos = 0;
    std::string m_last;
};

double timeRead(const std::string &path, platform::ProgressSink &progress, std::size_t &sections)
{
    kinora::CGcd gcd(platform::silentMessages(), progress);
    gcd.m_strFileName = path;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = gcd.Open();
    const auto stop = std::chrono::steady_clock::now();
    sections = ok ? gcd.m_arSections.size() : 0;
    return std::chrono::duration<double>(stop - start).count();
}

} // namespace

int main()
{
    const std::string text = generate();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kvq-gcd-bench-" + std::to_string(getpid()) + ".gcd"))
                                 .string();
    if (platform::saveFileAtomically(path, text, false) != platform::FileError::None) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double megabytes = static_cast<double>(text.size()) / (1 << 20);
    constexpr int runs = 5;
    double silentBest = 1e9;
    double progressBest = 1e9;
    std::size_t sections = 0;
    CountingProgress progress;
    for (int run = 0; run < runs; ++run) {
        silentBest = std::min(silentBest, timeRead(path, platform::silentProgress(), sections));
        progressBest = std::min(progressBest, timeRead(path, progress, sections));
    }
    std::filesystem::remove(path);
    if (sections == 0) {
        std::fprintf(stderr, "the generated file did not read\n");
        return 1;
    }
    std::printf("GCD read: %.1f MB, %zu sections, best of %d runs\n", megabytes, sections, runs);
    std::printf("  without progress: %.3f s, %.1f MB/s\n", silentBest, megabytes / silentBest);
    std::printf("  with progress:    %.3f s, %.1f MB/s (%ld progress calls a read, %+.1f%%)\n",
                progressBest, megabytes / progressBest, progress.calls / runs,
                (progressBest / silentBest - 1.0) * 100.0);
    return 0;
}
