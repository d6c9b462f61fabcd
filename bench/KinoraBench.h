// What the benchmarks of Kinora's C3D reader share: one timed Open of a file.
#pragma once

#include "kinora/models/CC3d.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kinora_bench {

// Opens the file at path in c3d and adds the seconds Open took to times; false, said on the
// standard output, when the file did not open.
inline bool TimedOpen(kinora::CC3d &c3d, const std::string &path, std::vector<double> &times)
{
    c3d.SetFileName(path);
    const auto start = std::chrono::steady_clock::now();
    if (!c3d.Open()) {
        std::fputs("  the file did not open\n", stdout);
        std::fflush(stdout);
        return false;
    }
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return true;
}

} // namespace kinora_bench
