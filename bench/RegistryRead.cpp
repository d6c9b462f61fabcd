// Times reading values from a 62 KB settings store (Kinora.ini), as a program's start-up reads
// its options one value at a time: 50 reads of a store last written an hour ago, one write, and
// 50 reads right after it (while the file is as new as that, the store reads it every time).
// The floor: the file read whole once and each of the 50 values found in its bytes (its section
// header, then its name after it), the two in turn, the ratio run by run.
#include "bench/PairedRuns.h"
#include "platform/base/NumberText.h"
#include "platform/base/Registry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using platform::Hive;
using platform::Registry;

constexpr int reads = 50;
constexpr std::size_t storeBytes = 62 * 1024;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string sectionName(int s)
{
    return platform::formatv("Software\\Kvq\\Kinora\\Section%d", s);
}

// Sections of numbers and strings until the file has storeBytes; returns the section count.
int fill(const std::string &file)
{
    std::string text;
    int sections = 0;
    while (text.size() < storeBytes) {
        text += platform::formatv("[Section%d]\r\n", sections);
        for (int v = 0; v < 20; ++v)
            text += platform::formatv(
                "Color%02d=dword:%d\r\nFile%d=\"/home/user/gait/trial%d.c3d\"\r\n", v,
                sections * 100 + v, v, v);
        ++sections;
    }
    FILE *f = std::fopen(file.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::exit(1);
    }
    // As the settings a program finds at its start: written in an earlier session.
    const timespec anHourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    return sections;
}

double timeReads(int sections)
{
    const auto start = Clock::now();
    std::uint64_t sum = 0;
    for (int i = 0; i < reads; ++i) {
        const std::string key = sectionName(i % sections);
        if (i % 2 == 0)
            sum += Registry::getNumber(Hive::CurrentUser, key, "Color07").value_or(0);
        else
            sum += Registry::getString(Hive::CurrentUser, key, "File11").value_or("").size();
    }
    if (sum == 0)
        std::printf("(no values read)\n");
    return msSince(start);
}

// The floor of timeReads: the store's bytes read once, each value found by its section and name.
double timeFloor(const std::string &file, int sections)
{
    const auto start = Clock::now();
    std::string text;
    if (FILE *f = std::fopen(file.c_str(), "rb")) {
        char buffer[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    std::uint64_t sum = 0;
    for (int i = 0; i < reads; ++i) {
        const std::size_t section = text.find(platform::formatv("[Section%d]\r\n", i % sections));
        const std::size_t at = section == std::string::npos
                                   ? section
                                   : text.find(i % 2 == 0 ? "Color07=" : "File11=", section);
        sum += at == std::string::npos ? 0 : at;
    }
    if (sum == 0)
        std::printf("(no values found)\n");
    return msSince(start);
}

} // namespace

int main()
{
    char folder[] = "/tmp/kvq-bench-registry-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("XDG_CONFIG_HOME", folder, 1);
    std::filesystem::create_directories(std::string(folder) + "/KVQ");
    const std::string file = std::string(folder) + "/KVQ/Kinora.ini";
    const int sections = fill(file);
    std::printf("store of %ju bytes, %d sections\n",
                std::uintmax_t{std::filesystem::file_size(file)}, sections);
    // The first run finds the store as a start-up does; the runs after it as later reads do.
    std::vector<double> ratios;
    double first = 0, firstFloor = 0;
    for (int run = 0; run < 31; ++run) {
        const double a = run % 2 == 0 ? timeReads(sections) : 0;
        const double b = timeFloor(file, sections);
        const double c = run % 2 == 1 ? timeReads(sections) : a;
        if (run == 0) {
            first = c;
            firstFloor = b;
        } else {
            ratios.push_back(c / b);
        }
    }
    std::printf("  %d reads, the first: %8.3f ms, floor %8.3f ms = %.2f x the floor (one run)\n",
                reads, first, firstFloor, first / firstFloor);
    std::printf("  %d reads after it: %s\n", reads, paired_runs::ratioSpread(ratios).c_str());
    const auto start = Clock::now();
    Registry::setNumber(Hive::CurrentUser, sectionName(0), "Color07", 1);
    std::printf("  one write: %8.2f ms\n", msSince(start));
    ratios.clear();
    for (int run = 0; run < 11; ++run) {
        const double b = timeFloor(file, sections);
        ratios.push_back(timeReads(sections) / b);
    }
    std::printf("  %d reads right after it (the file as new as that, read every time): %s\n", reads,
                paired_runs::ratioSpread(ratios).c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
