// Feeds arbitrary bytes to the registry store as its files (the part before the first zero byte
// as the shared file, the rest as a program's file), walks every key and value, then writes one
// value and checks that it reads back and that every other value reads as before.
#include "platform/base/Registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

namespace fs = std::filesystem;
using platform::Hive;
using platform::Registry;

struct Value
{
    std::optional<std::string> text;
    std::optional<std::uint32_t> number;
    bool operator==(const Value &) const = default;
};

using Snapshot = std::map<std::pair<std::string, std::string>, Value>;

const std::string &folder()
{
    // Kept to the end of the process, for the clean-up at exit.
    static const std::string *made = new std::string([] {
        std::string pattern = (fs::temp_directory_path() / "kvq-registry-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (pattern + "/machine").c_str(), 1);
        std::atexit([] { fs::remove_all(folder()); });
        return pattern;
    }());
    return *made;
}

void writeFile(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void walk(const std::string &key, int depth, Snapshot &values, int &budget)
{
    if (depth > 8 || --budget < 0)
        return;
    for (const std::string &name : Registry::valueNames(Hive::CurrentUser, key))
        values[{key, name}] = {Registry::getString(Hive::CurrentUser, key, name),
                               Registry::getNumber(Hive::CurrentUser, key, name)};
    (void)Registry::keyExists(Hive::CurrentUser, key);
    for (const std::string &sub : Registry::subKeys(Hive::CurrentUser, key))
        walk(key.empty() ? sub : key + "\\" + sub, depth + 1, values, budget);
}

Snapshot snapshot()
{
    Snapshot values;
    int budget = 2000;
    walk("", 0, values, budget);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::string hive = folder() + "/KVQ";
    fs::remove_all(hive);
    fs::create_directories(hive);
    const std::size_t split = input.find('\0');
    writeFile(hive + "/Registry.ini", input.substr(0, split));
    if (split != std::string_view::npos)
        writeFile(hive + "/Kinora.ini", input.substr(split + 1));

    const Snapshot before = snapshot();
    const char *key = "Software\\KVQ\\Kinora\\Fuzz";
    const std::string value(input.substr(0, 16));
    if (!Registry::setString(Hive::CurrentUser, key, "FuzzValue", value))
        std::abort();
    if (Registry::getString(Hive::CurrentUser, key, "FuzzValue") != value)
        std::abort();
    Snapshot after = snapshot();
    after.erase({key, "FuzzValue"});
    // The key may be new, and Kinora's file now exists; what was there must read the same.
    for (const auto &[where, was] : before) {
        const auto it = after.find(where);
        if (it == after.end() || !(it->second == was))
            std::abort();
    }
    return 0;
}
