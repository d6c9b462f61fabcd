// The registry store: keys with named string and number values, compared without regard to
// case, kept in INI files a person can read.
//   CurrentUser:  $XDG_CONFIG_HOME/KVQ/   (default ~/.config/KVQ/)
//   LocalMachine: <first folder of $XDG_CONFIG_DIRS>/KVQ/   (default /etc/xdg/KVQ/)
//   ClassesRoot:  the current user's Software\Classes (per-user component registration)
// A key "Software\KVQ\<Program>\<rest>" (Kvq and KVQ are one name) lives in <Program>.ini with
// <rest> as its section; every other key lives in Registry.ini with its whole path as section.
// Writes go to a temporary file renamed into place; a write the user may not make fails, and the
// store is unchanged. A malformed or unreadable file is read as far as it is sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

class Registry
{
public:
    // Key paths use "\" between names, as the programs spell them.
    static std::optional<std::string> getString(Hive hive, std::string_view key,
                                                std::string_view name);
    static std::optional<std::uint32_t> getNumber(Hive hive, std::string_view key,
                                                  std::string_view name);
    static bool setString(Hive hive, std::string_view key, std::string_view name,
                          std::string_view value);
    static bool setNumber(Hive hive, std::string_view key, std::string_view name,
                          std::uint32_t value);
    static bool deleteValue(Hive hive, std::string_view key, std::string_view name);

    static bool keyExists(Hive hive, std::string_view key);
    // Creates the key (with no values) when it is missing.
    static bool createKey(Hive hive, std::string_view key);
    // Deletes the key, its values and all its subkeys.
    static bool deleteKey(Hive hive, std::string_view key);
    // Names of the direct subkeys and of the values of a key, in stored order.
    static std::vector<std::string> subKeys(Hive hive, std::string_view key);
    static std::vector<std::string> valueNames(Hive hive, std::string_view key);

    // The folder of a hive, from the environment at the time of the call.
    static std::string hiveFolder(Hive hive);
    // The file that holds a key, and that key's section in it.
    static std::string fileOfKey(Hive hive, std::string_view key, std::string *section = nullptr);
};

} // namespace platform
