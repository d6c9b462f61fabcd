// The registry store: keys with named string and number values, compared without regard to
// case, kept in INI files a person can read.
//   CurrentUser:  $XDG_CONFIG_HOME/KVQ/   (default ~/.config/KVQ/)
//   LocalMachine: <first folder of $XDG_CONFIG_DIRS>/KVQ/   (default /etc/xdg/KVQ/)
//   ClassesRoot:  the current user's Software\Classes (per-user component registration)
// A key "Software\KVQ\<Program>\<rest>" (Kvq and KVQ are one name) lives in <Program>.ini with
// <rest> as its section; every other key lives in Registry.ini with its whole path as section.
// Writes go to a temporary file renamed into place; a write the user may not make fails, and the
// store is unchanged. Each write reads, changes and saves its file under a lock that the user's
// processes writing the same file take in turn, so no write of theirs undoes another, and that
// nobody else can take or hold; a write that cannot have the lock within a wait fails. A malformed
// or unreadable file is read as far as it is sound; a file over 16 MB is not read at all (its
// values are missing) nor written.
//
// In a file, a key is a section and a value a line "name=value":
//   Title="Kinora \"Gait\" Viewer"    a string: double quotes, with \\ \" \r \n \t and \xHH
//                                       for the other control bytes; other bytes as they are
//   Width=dword:640                    a 32-bit number, in decimal (dword:0x280 reads too)
//   Exe=/usr/bin/kinora                hand-written, without quotes: a string, blanks trimmed
// A name (value or key) that is empty or holds "=", "%", "[", "]", control bytes or surrounding
// blanks has those bytes written as %HH; the empty value name is "@". A line that is none of
// these (a "dword:" with no number that fits) is skipped. A key path of "\"-separated names
// ignores empty names (leading, trailing or doubled "\").
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TrustCheck;

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

class Registry
{
public:
    // Key paths use "\" between names, as the programs spell them.
    static std::optional<std::string> getString(Hive hive, std::string_view key,
                                                std::string_view name);
    // getString's value, read only from a store file that no one but the user or root can
    // change (TrustedPath.h), through the descriptor that passed, so that no rename or link
    // after the check puts another file's value in its place. Missing when the file is not
    // trusted (trust tells why) or does not hold the value.
    static std::optional<std::string> getTrustedString(Hive hive, std::string_view key,
                                                       std::string_view name,
                                                       TrustCheck *trust = nullptr);
    static std::optional<std::uint32_t> getNumber(Hive hive, std::string_view key,
                                                  std::string_view name);
    static bool setString(Hive hive, std::string_view key, std::string_view name,
                          std::string_view value);
    static bool setNumber(Hive hive, std::string_view key, std::string_view name,
                          std::uint32_t value);
    // False when there is no such value (or the file cannot be written).
    static bool deleteValue(Hive hive, std::string_view key, std::string_view name);

    static bool keyExists(Hive hive, std::string_view key);
    // Creates the key (with no values) when it is missing.
    static bool createKey(Hive hive, std::string_view key);
    // Deletes the key, its values and all its subkeys; false when there is no such key.
    static bool deleteKey(Hive hive, std::string_view key);
    // Names of the direct subkeys and of the values of a key, in stored order.
    static std::vector<std::string> subKeys(Hive hive, std::string_view key);
    static std::vector<std::string> valueNames(Hive hive, std::string_view key);

    // The folder of a hive, from the environment at the time of the call.
    static std::string hiveFolder(Hive hive);
    // What the user is to be told of where the settings are, when there is no home folder (no
    // HOME and no passwd entry); empty otherwise.
    static std::string settingsNotice();
    // The file that holds a key, and that key's section in it.
    static std::string fileOfKey(Hive hive, std::string_view key, std::string *section = nullptr);

    // For tests: how long a write waits for another's lock on its file before it fails (10 s
    // unless set).
    static void setLockWait(std::chrono::milliseconds wait);

    // The writes of one program's exit, however many: while a batch lives, no write of this
    // process (nor a save it makes) waits for a lock past the batch's deadline, a write begun
    // after it fails at once, and every write that fails is noted. One lives at a time.
    class WriteBatch
    {
    public:
        explicit WriteBatch(std::chrono::milliseconds total);
        ~WriteBatch();
        WriteBatch(const WriteBatch &) = delete;
        WriteBatch &operator=(const WriteBatch &) = delete;
        // The writes that failed so far, in order: each as "<key>\<value name>" with the names
        // the writer gave (the key alone for a key's own write).
        std::vector<std::string> notWritten() const;
    };
};

} // namespace platform
