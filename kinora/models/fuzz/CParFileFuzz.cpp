// Feeds arbitrary bytes to the PRM reader as a whole file.
#include "kinora/models/CParFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    kinora::CParFile prm;
    prm.SetFileName("fuzz.prm");
    prm.Open(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
