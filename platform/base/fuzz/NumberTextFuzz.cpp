// Number parsing against strtod in the C locale, and formatting with any format text.
#include "platform/base/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    platform::format(text, {1, -2.5, "text", 'c', 4000000000u});
    // strtod also reads hexadecimal and stops at a NUL; those inputs say nothing here.
    if (text.find_first_of("xX") != std::string::npos || std::memchr(text.data(), 0, size))
        return 0;
    char *end = nullptr;
    const double want = std::strtod(text.c_str(), &end);
    std::size_t consumed = 0;
    const double got = platform::parseDouble(text, &consumed);
    if (consumed != static_cast<std::size_t>(end - text.c_str()))
        std::abort();
    if (!(std::isnan(want) && std::isnan(got)) && std::memcmp(&want, &got, sizeof got) != 0)
        std::abort();
    return 0;
}
