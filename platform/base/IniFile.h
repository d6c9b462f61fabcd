// Private-profile INI files as the programs use them: sections and keys without regard to case,
// values trimmed of surrounding blanks (and of one pair of enclosing double quotes), defaults
// for what is missing, and writes that change one key or remove one section in place without
// disturbing the rest of the file (comments and blank lines stay). Writes are atomic.
// Lines starting with ";" are comments. Keys before the first section line belong to the
// section "" (the top of the file). A value that would not read back as written (surrounding
// blanks, enclosing quotes) is written inside one pair of double quotes; line breaks in names
// and values are written as blanks, so a value can never add lines to the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileStamp;

class IniFile
{
public:
    // Reads the file; a missing or unreadable file is an empty profile.
    static IniFile load(const std::string &path);
    // As load(), but nothing when the file exists and cannot be read (so a caller that writes
    // it back does not replace what it could not see).
    // With stamp, also gives the stamp of the file read (left as it is when there is no file).
    static std::optional<IniFile> tryLoad(const std::string &path, FileStamp *stamp = nullptr);
    // Parses text (CR LF or LF) as a profile, for files already in memory.
    static IniFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string string(std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}) const;
    // GetPrivateProfileInt: leading blanks, sign and digits as atoi; default when missing.
    int integer(std::string_view section, std::string_view key, int defaultValue) const;
    // The value as written, trimmed of blanks only (enclosing quotes kept).
    std::optional<std::string> rawValue(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // Named sections (not ""), each once in the spelling of its first line, in file order.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Changes in memory; save() writes them.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Writes the value text exactly (line breaks become blanks), for callers with their own
    // quoting.
    void setRawValue(std::string_view section, std::string_view key, std::string_view raw);
    // Adds an empty section at the end when there is none of that name.
    void addSection(std::string_view section);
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
    static bool writeString(const std::string &path, std::string_view section, std::string_view key,
                            std::string_view value);
    static bool deleteKey(const std::string &path, std::string_view section, std::string_view key);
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
    // The lines [begin, end) of each block of a section, in file order.
    struct Block
    {
        std::size_t header; // index of the section line; npos for the top of the file
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Block> blocks(std::string_view section) const;
    const Line *findKey(std::string_view section, std::string_view key) const;

    std::vector<Line> m_lines;
};

} // namespace platform
