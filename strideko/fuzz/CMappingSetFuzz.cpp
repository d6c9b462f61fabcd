// Feeds arbitrary bytes to the mapping reader as an INI file, then checks and saves the result
// in memory.
#include "strideko/CIniFile.h"
#include "strideko/CVariableMapping.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    strideko::CIniFile ini;
    ini.Parse(std::string_view(reinterpret_cast<const char *>(data), size));
    for (const auto &section : ini.GetSections()) {
        strideko::CVariableMapping mapping;
        mapping.Load(*section);
        (void)mapping.CheckNames();
        platform::IniFile out = platform::IniFile::parse({});
        mapping.Save(out);
        (void)out.text();
    }
    return 0;
}
