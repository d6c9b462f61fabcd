// What the DST/GCD benchmarks share: the file they read, about 50 MB of gait-cycle curves of 101
// samples with 3 components, averaged ones with deviations, single temporal values and a
// reference list, written as the editor writes values ("%.8f ") and the same every run (a fixed
// seed); and the floors they are measured against: a plain parse of every number and a plain
// write, fsync and rename.
#pragma once

#include "bench/PairedRuns.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace gcd_bench {

inline std::string GenerateGcd(std::size_t targetBytes = std::size_t(50) << 20)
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

// Under a printPairs line: the lowest and the highest ratio of the pairs.
inline void PrintRatioRange(const paired_runs::Pairs &p)
{
    if (p.ratios.empty())
        return;
    const auto [low, high] = std::minmax_element(p.ratios.begin(), p.ratios.end());
    std::printf("    %-54s %5.2f-%.2f\n", "lowest-highest pair", *low, *high);
}

// Every number of the body lines of bytes converted by from_chars and appended to values (the
// caller reserves room for them all, so the vector never moves): the plain parse the readers are
// measured against.
inline void ParseNumbers(const std::string &bytes, std::vector<float> &values)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', end - p));
        if (!lineEnd)
            lineEnd = end;
        if (*p != '!' && *p != '$' && *p != '#') {
            while (p < lineEnd) {
                while (p < lineEnd && (*p == ' ' || *p == '\t' || *p == '\r'))
                    ++p;
                if (p == lineEnd)
                    break;
                float value = 0.0f;
                const auto result = std::from_chars(p, lineEnd, value);
                values.push_back(value);
                p = result.ptr == p ? p + 1 : result.ptr;
            }
        }
        p = lineEnd + 1;
    }
}

// The bytes written to a new file beside target, flushed to the device and renamed over target:
// the plain write a save is measured against.
inline bool WriteSyncRename(const std::string &target, const std::string &bytes)
{
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0 && ::close(fd) == 0;
    return ok && ::rename(temp.c_str(), target.c_str()) == 0;
}

} // namespace gcd_bench
