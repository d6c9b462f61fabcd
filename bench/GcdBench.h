// The file the DST/GCD benchmarks read: about 50 MB of gait-cycle curves of 101 samples with 3
// components, averaged ones with deviations, single temporal values and a reference list,
// written as the editor writes values ("%.8f "). The same every run (a fixed seed).
#pragma once

#include "platform/base/NumberText.h"

#include <cstddef>
#include <string>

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

} // namespace gcd_bench
