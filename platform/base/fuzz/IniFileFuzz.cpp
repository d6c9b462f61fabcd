// Feeds arbitrary bytes to the INI parser, changes one key and checks that every other value
// reads back as before.
#include "platform/base/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    platform::IniFile ini = platform::IniFile::parse(text);
    const std::vector<std::string> sections = ini.sections();
    if (sections.empty())
        return 0;
    ini.setValue(sections.front(), "FuzzKey", text.substr(0, 16));
    const platform::IniFile again = platform::IniFile::parse(ini.text());
    if (again.value(sections.front(), "FuzzKey") != std::string(text.substr(0, 16)) &&
        text.substr(0, 16).find_first_of("\r\n") == std::string_view::npos)
        std::abort();
    for (const std::string &section : sections) {
        for (const std::string &key : ini.keys(section)) {
            if (ini.value(section, key) != again.value(section, key))
                std::abort();
        }
    }
    return 0;
}
