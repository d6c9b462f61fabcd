// Feeds arbitrary bytes to the editor's DST/GCD reader, then writes every section back as it
// was read and as regenerated from its values.
#include "stavlo/CGcd.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    stavlo::CGcd gcd;
    gcd.SetFileName("fuzz.gcd");
    if (gcd.Open(std::string(reinterpret_cast<const char *>(data), size))) {
        std::string out;
        for (const auto &section : gcd.GetSections()) {
            // As kept by the reader, then regenerated from the values.
            section->Write(out);
            if (!section->IsText())
                section->MarkLinesStale();
            section->Write(out);
        }
    }
    return 0;
}
