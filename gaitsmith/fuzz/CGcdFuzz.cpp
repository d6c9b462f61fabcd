// Feeds arbitrary bytes to Gaitsmith's DST/GCD reader, then asks every section for its values
// as text and as the averaging's numbers, and writes it back.
#include "gaitsmith/CGcd.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    gaitsmith::CGcd gcd;
    gcd.SetFileName("fuzz.gcd");
    if (gcd.Open(std::string(reinterpret_cast<const char *>(data), size))) {
        std::string out;
        for (const auto &section : gcd.GetSections()) {
            section->GetValueText(section->GetRowCount() - 1, section->GetColumnCount() - 1);
            section->GetValueText(0, 0);
            section->GetValues();
            section->Write(out);
        }
    }
    return 0;
}
