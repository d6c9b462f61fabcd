// The registry store's operations: values read, written and deleted, keys listed, made and
// deleted, each write a read-modify-write of one store file under its lock.
#include "platform/base/Registry.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/IniFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/RegistryStore.h"
#include "platform/base/TrustedPath.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

using namespace store;

namespace {

// A path under a file that is no folder: nothing can be read there, made or written.
constexpr const char *kNowhere = "/dev/null/KVQ-no-settings";

// The user's configuration folder; with no home folder at all, a folder of the user's own that
// nobody else could have made first (never a shared one), or nowhere when there is none.
std::string homeConfig()
{
    const char *home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.config";
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return std::string(pw->pw_dir) + "/.config";
    if (!privateFallbackReady())
        return kNowhere;
    return privateFallbackFolder() + "config";
}

// The folder that holds the user's KVQ settings folder: $XDG_CONFIG_HOME, else the home folder's
// .config (homeConfig).
std::string userConfigBase()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    return homeConfig();
}

// Whether folder lies where nobody else could swap or fill it: the folder, or the nearest one
// above it that exists, is the user's own and passes the trusted-path rule from "/" down. The
// answer for one folder is kept for a second, so a run of reads and writes costs one walk.
bool configFolderTrusted(const std::string &folder)
{
    static std::mutex mutex;
    static std::string checked;
    static bool trusted = false;
    static std::chrono::steady_clock::time_point when;
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> hold(mutex);
    if (folder == checked && now - when < std::chrono::seconds(1))
        return trusted;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    bool answer = false;
    for (;;) {
        TrustCheck check;
        if (const int fd = openTrustedFolder(path, check); fd >= 0) {
            ::close(fd);
            answer = true;
            break;
        }
        const std::size_t slash = path.rfind('/');
        if (check.problem != TrustProblem::NotFound || slash == 0 || slash == std::string::npos)
            break;
        path.resize(slash);
    }
    checked = folder;
    trusted = answer;
    when = now;
    return answer;
}

// Reads the key's file, lets change() edit it, and saves it; nothing is written when the file
// cannot be read, its folder cannot be made, or change() says there is nothing to do. A write
// that fails is noted as the name of key (and of the value) for a WriteBatch; value is the
// length of the value written (for how much the file may grow), nullopt for a removal.
template <typename Change>
bool modify(Hive hive, std::string_view key, std::string_view name,
            std::optional<std::size_t> value, Change change)
{
    const Location loc = locate(hive, hivePath(hive, key));
    if (refusedAtOnce(loc.file, value ? lineGrowth(loc.section, name, *value) : 0))
        return failed(key, name);
    std::error_code ec;
    fs::create_directories(Registry::hiveFolder(hive), ec);
    const StoreLock lock(loc.file);
    if (!lock.held())
        return failed(key, name);
    const std::shared_ptr<const IniFile> read = readProfile(loc.file, true);
    if (!read)
        return failed(key, name);
    IniFile ini = *read;
    if (!change(ini, loc.section))
        return false;
    return writeProfile(loc.file, ini) || failed(key, name);
}

} // namespace

std::string Registry::settingsNotice()
{
    if (const std::string base = userConfigBase();
        base != kNowhere && !configFolderTrusted(base + "/KVQ"))
        return base + "/KVQ/ is not a folder of your own that nobody else may change: settings are "
                      "not read or kept";
    const char *home = std::getenv("HOME");
    if ((home && *home == '/') || std::getenv("XDG_CONFIG_HOME"))
        return std::string();
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return std::string();
    if (homeConfig() == kNowhere)
        return "There is no home folder, and " + privateFallbackFolder() +
               " is not a folder of your own that nobody else may change: settings are not read "
               "or kept";
    return "There is no home folder: settings are kept in " + hiveFolder(Hive::CurrentUser);
}

std::string Registry::hiveFolder(Hive hive)
{
    if (hive == Hive::LocalMachine) {
        const char *dirs = std::getenv("XDG_CONFIG_DIRS");
        std::string_view list = dirs ? dirs : "";
        const std::string_view first = list.substr(0, list.find(':'));
        if (!first.empty() && first.front() == '/')
            return std::string(first) + "/KVQ/";
        return "/etc/xdg/KVQ/";
    }
    // Settings in a folder another user could swap would let that user choose what the programs
    // read (export folders, mapping files) and read what they keep: then there are none.
    const std::string base = userConfigBase();
    if (base != kNowhere && !configFolderTrusted(base + "/KVQ"))
        return std::string(kNowhere) + "/KVQ/";
    return base + "/KVQ/";
}

std::string Registry::fileOfKey(Hive hive, std::string_view key, std::string *section)
{
    Location loc = locate(hive, hivePath(hive, key));
    if (section)
        *section = std::move(loc.section);
    return loc.file;
}

std::optional<std::string> Registry::getString(Hive hive, std::string_view key,
                                               std::string_view name)
{
    std::optional<StoredValue> v = readValue(hive, key, name);
    if (!v || v->isNumber)
        return std::nullopt;
    return std::move(v->text);
}

std::optional<std::uint32_t> Registry::getNumber(Hive hive, std::string_view key,
                                                 std::string_view name)
{
    const std::optional<StoredValue> v = readValue(hive, key, name);
    if (!v || !v->isNumber || v->malformed)
        return std::nullopt;
    return v->number;
}

std::optional<std::string> Registry::getTrustedString(Hive hive, std::string_view key,
                                                      std::string_view name, TrustCheck *trust)
{
    const Location loc = locate(hive, hivePath(hive, key));
    recoverInterruptedSave(loc.file);
    TrustCheck check;
    const int fd = openTrustedFile(loc.file, check);
    if (trust)
        *trust = check;
    if (fd < 0)
        return std::nullopt;
    // Read from the descriptor checked, never again by the path.
    struct stat st
    {
    };
    std::string bytes;
    const bool read = ::fstat(fd, &st) == 0 &&
                      static_cast<std::uint64_t>(st.st_size) <= kMaxStoreBytes &&
                      readStoreBytes(fd, bytes, static_cast<std::size_t>(st.st_size));
    ::close(fd);
    if (!read)
        return std::nullopt;
    std::optional<StoredValue> v = valueIn(IniFile::parse(bytes), loc.section, name);
    if (!v || v->isNumber)
        return std::nullopt;
    return std::move(v->text);
}

bool Registry::setString(Hive hive, std::string_view key, std::string_view name,
                         std::string_view value)
{
    return modify(hive, key, name, value.size(), [&](IniFile &ini, const std::string &section) {
        ini.setRawValue(section, encodeName(name, true), encodeString(value));
        return true;
    });
}

bool Registry::setNumber(Hive hive, std::string_view key, std::string_view name,
                         std::uint32_t value)
{
    return modify(hive, key, name, kNumberPrefix.size() + 10,
                  [&](IniFile &ini, const std::string &section) {
                      ini.setRawValue(section, encodeName(name, true),
                                      std::string(kNumberPrefix) + formatInt(value));
                      return true;
                  });
}

bool Registry::deleteValue(Hive hive, std::string_view key, std::string_view name)
{
    return modify(hive, key, name, std::nullopt, [&](IniFile &ini, const std::string &section) {
        const std::string encoded = encodeName(name, true);
        if (!ini.hasSection(section) || !ini.rawValue(section, encoded))
            return false;
        ini.removeKey(section, encoded);
        return true;
    });
}

bool Registry::keyExists(Hive hive, std::string_view key)
{
    const Path wanted = hivePath(hive, key);
    if (wanted.empty())
        return true;
    const std::vector<Path> keys = storedKeys(hive);
    return std::any_of(keys.begin(), keys.end(),
                       [&](const Path &k) { return startsWith(k, wanted); });
}

bool Registry::createKey(Hive hive, std::string_view key)
{
    return modify(hive, key, {}, 0, [&](IniFile &ini, const std::string &section) {
        ini.addSection(section);
        return true;
    });
}

namespace {

// Removes from one file every section whose key, below root, lies inside wanted.
bool removeSectionsInside(const std::string &file, const Path &root, const Path &wanted,
                          std::string_view key)
{
    if (refusedAtOnce(file, 0))
        return failed(key, {});
    const StoreLock lock(file);
    if (!lock.held())
        return failed(key, {});
    const std::shared_ptr<const IniFile> read = readProfile(file, true);
    if (!read)
        return failed(key, {});
    IniFile ini = *read;
    const std::string before = ini.text();
    for (const std::string &s : ini.sections()) {
        Path full = root;
        for (std::string &p : splitSection(s))
            full.push_back(std::move(p));
        if (startsWith(full, wanted))
            ini.removeSection(s);
    }
    if (startsWith(root, wanted))
        ini.removeSection({});
    return ini.text() == before || writeProfile(file, ini) || failed(key, {});
}

} // namespace

bool Registry::deleteKey(Hive hive, std::string_view key)
{
    const Path wanted = hivePath(hive, key);
    if (!keyExists(hive, key))
        return false;
    const std::string folder = hiveFolder(hive);
    bool ok = true;
    // Program files wholly inside the key go; keys inside one program file lose their sections.
    for (const auto &[name, stem] : programFiles(folder)) {
        const Path root = {"Software", "KVQ", stem};
        if (startsWith(root, wanted)) {
            const StoreLock lock(folder + name);
            ok = ((lock.held() && ::unlink((folder + name).c_str()) == 0) || failed(key, {})) && ok;
            forgetProfile(folder + name);
        } else if (startsWith(wanted, root))
            ok = removeSectionsInside(folder + name, root, wanted, key) && ok;
    }
    return removeSectionsInside(folder + std::string(kSharedFile), {}, wanted, key) && ok;
}

std::vector<std::string> Registry::subKeys(Hive hive, std::string_view key)
{
    const Path wanted = hivePath(hive, key);
    std::vector<std::string> names;
    for (const Path &k : storedKeys(hive)) {
        if (k.size() <= wanted.size() || !startsWith(k, wanted))
            continue;
        const std::string &child = k[wanted.size()];
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string &n) { return equalNoCase(n, child); });
        if (!seen)
            names.push_back(child);
    }
    return names;
}

std::vector<std::string> Registry::valueNames(Hive hive, std::string_view key)
{
    const Location loc = locate(hive, hivePath(hive, key));
    std::shared_ptr<const IniFile> holder;
    const IniFile &ini = loadProfile(loc.file, holder);
    std::vector<std::string> names;
    if (!ini.hasSection(loc.section))
        return names;
    for (const std::string &k : ini.keys(loc.section))
        names.push_back(decodeName(k, true));
    return names;
}

} // namespace platform
