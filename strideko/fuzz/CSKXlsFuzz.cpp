// Feeds arbitrary bytes to the spreadsheet reader, then to the writer's text.
#include "strideko/CSKXls.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    strideko::CSKXls xls;
    if (xls.Read(std::string_view(reinterpret_cast<const char *>(data), size)))
        (void)xls.BuildText();
    return 0;
}
