// Private-profile INI files as the programs use them: sections and keys without regard to case,
// values trimmed of surrounding blanks (and of one pair of enclosing double quotes), defaults
// for what is missing, and writes that change one key or remove one section in place without
// disturbing the rest of the file (comments and blank lines stay). Writes are atomic.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile
{
public:
    // Reads the file; a missing file is an empty profile.
    static IniFile load(const std::string &path);
    // Parses text (CR LF or LF) as a profile, for files already in memory.
    static IniFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string string(std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}) const;
    // GetPrivateProfileInt: leading blanks, sign and digits as atoi; default when missing.
    int integer(std::string_view section, std::string_view key, int defaultValue) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Changes in memory; save() writes them.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

    std::string text() const; // lines end in CR LF
    bool save(const std::string &path) const;

    // One-call forms of the private-profile functions: each reads the file, changes it and
    // saves it atomically. They return false when the file cannot be written.
    static std::string readString(const std::string &path, std::string_view section,
                                  std::string_view key, std::string_view defaultValue = {});
    static int readInt(const std::string &path, std::string_view section, std::string_view key,
                       int defaultValue);
    static bool writeString(const std::string &path, std::string_view section,
                            std::string_view key, std::string_view value);
    static bool deleteKey(const std::string &path, std::string_view section,
                          std::string_view key);
    static bool deleteSection(const std::string &path, std::string_view section);

private:
    struct Line
    {
        std::string text;    // the line as read, without its ending
        std::string section; // for section lines: the name; for key lines: empty
        std::string key;     // for key lines: the key as written
        bool isSection = false;
        bool isKey = false;
    };
    std::vector<Line> m_lines;
};

} // namespace platform
