// Feeds arbitrary bytes to the DST/GCD reader as a whole file.
#include "kinora/models/CGcd.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    kinora::CGcd gcd;
    gcd.SetFileName("fuzz.gcd");
    if (gcd.Open(std::string(reinterpret_cast<const char *>(data), size))) {
        for (const auto &section : gcd.GetSections())
            section->GetValue(section->GetRowCount() - 1, section->GetColumnCount() - 1);
    }
    return 0;
}
