// Where the registry store keeps a key (a program's file or the shared one, and a section in
// it) and how names, strings and numbers stand in its files.
#include "platform/base/RegistryStore.h"

#include "platform/base/AsciiText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::store {

namespace {

// Splits at each backslash and drops empty names: "\A\\B\" yields A and B. Looping while i <= size
// takes a last name with no trailing separator, and an npos from find is clamped to the end.
Path splitKey(std::string_view key)
{
    Path parts;
    std::size_t i = 0;
    while (i <= key.size()) {
        const std::size_t sep = std::min(key.find('\\', i), key.size());
        if (sep > i)
            parts.emplace_back(key.substr(i, sep - i));
        i = sep + 1;
    }
    return parts;
}

// Callers pass only a nibble (c >> 4 or c & 15), so v lies in 0..15; digits above 9 are uppercase.
char hexDigit(int v)
{
    return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

// Accepts either case; -1 for any other byte, which callers take as "not an escape" and keep the
// bytes as written.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    const char l = toLowerAscii(c);
    return (l >= 'a' && l <= 'f') ? l - 'a' + 10 : -1;
}

} // namespace

// ClassesRoot keys are kept under Software\Classes of the user's own store, so "CLSID\x" becomes
// Software, Classes, CLSID, x.
Path hivePath(Hive hive, std::string_view key)
{
    Path parts = splitKey(key);
    if (hive == Hive::ClassesRoot)
        parts.insert(parts.begin(), {"Software", "Classes"});
    return parts;
}

// Names as they stand in a file: bytes that would change how the line reads become %HH.
std::string encodeName(std::string_view name, bool isValueName)
{
    // A real name "@" cannot collide with this, because a leading '@' is written as %40 below.
    if (isValueName && name.empty())
        return "@";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Spaces are escaped only at the ends, and a one-byte name counts as both ends. Backslash
        // is escaped because section paths are joined and split on it, so "a\b" as one name
        // becomes "a%5Cb". Example: "w=h" becomes "w%3Dh".
        const bool edge = i == 0 || i + 1 == name.size();
        const bool special = c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' ||
                             c == ']' || c == '\\' || (edge && c == ' ') ||
                             (i == 0 && (c == ';' || c == '@'));
        if (special) {
            out.push_back('%');
            out.push_back(hexDigit(c >> 4));
            out.push_back(hexDigit(c & 15));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string decodeName(std::string_view text, bool isValueName)
{
    if (isValueName && text == "@")
        return {};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it; otherwise it stays, so a
        // hand-written "50%" reads back unchanged.
        if (text[i] == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {

// Encodes each name before joining, so a backslash inside a name cannot split it. From 3 drops
// Software\KVQ\<Program> for a program file, where the program's own key is the empty section.
std::string joinSection(const Path &parts, std::size_t from)
{
    std::string section;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!section.empty())
            section.push_back('\\');
        section += encodeName(parts[i], false);
    }
    return section;
}

// A stem must need no %-escaping, hold no '/', and not start with '.'. "Registry" is refused, so
// Software\KVQ\Registry stays in the shared file.
bool isProgramName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || equalNoCase(name, "Registry"))
        return false;
    return encodeName(name, false) == name && name.find('/') == std::string_view::npos;
}

// Case is ignored, so Kvq and KVQ match. Software\KVQ alone, or a third name that fails
// isProgramName, goes to the shared file.
bool isProgramKey(const Path &parts)
{
    return parts.size() >= 3 && equalNoCase(parts[0], "Software") && equalNoCase(parts[1], "KVQ") &&
           isProgramName(parts[2]);
}

} // namespace

// The inverse of joinSection: it splits on raw backslashes first and only then decodes, so %5C
// comes back as a backslash inside a name.
Path splitSection(std::string_view section)
{
    Path parts = splitKey(section);
    for (std::string &p : parts)
        p = decodeName(p, false);
    return parts;
}

// The program files of a hive folder: file name and program name.
std::vector<std::pair<std::string, std::string>> programFiles(const std::string &folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    // A missing or unreadable folder, or an error partway, ends the listing quietly with what was
    // found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 4 ||
            !equalNoCase(std::string_view(name).substr(name.size() - 4), ".ini"))
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        if (isProgramName(stem) && it->is_regular_file(ec))
            files.emplace_back(name, stem);
    }
    // Sorted by file name, so when case variants coexist, locate takes the first in byte order:
    // "KINORA.ini" before "Kinora.ini".
    std::sort(files.begin(), files.end());
    return files;
}

Location locate(Hive hive, const Path &parts)
{
    const std::string folder = Registry::hiveFolder(hive);
    if (!isProgramKey(parts))
        return {folder + std::string(kSharedFile), joinSection(parts, 0)};
    // With no file on disk yet, the caller's spelling names the new file:
    // Software\KVQ\Kinora\Window goes to Kinora.ini, section Window.
    std::string fileName = parts[2] + ".ini";
    // Kinora.ini and KINORA.ini are one key; the spelling already on disk wins.
    for (const auto &[name, stem] : programFiles(folder)) {
        if (equalNoCase(stem, parts[2])) {
            fileName = name;
            break;
        }
    }
    return {folder + fileName, joinSection(parts, 3)};
}

// Every key a hive holds, as paths from the hive's root, in stored order.
std::vector<Path> storedKeys(Hive hive)
{
    // Shared-file keys come first, then each program file in sorted order. Each file adds its root
    // key even with no sections, so keyExists and subKeys see a program whose file is empty.
    const std::string folder = Registry::hiveFolder(hive);
    std::vector<Path> keys;
    std::shared_ptr<const IniFile> holder;
    for (const std::string &s : loadProfile(folder + std::string(kSharedFile), holder).sections())
        keys.push_back(splitSection(s));
    for (const auto &[name, stem] : programFiles(folder)) {
        const Path root = {"Software", "KVQ", stem};
        keys.push_back(root);
        for (const std::string &s : loadProfile(folder + name, holder).sections()) {
            Path full = root;
            for (std::string &p : splitSection(s))
                full.push_back(std::move(p));
            keys.push_back(std::move(full));
        }
    }
    return keys;
}

// Compares name by name without regard to case; an empty prefix matches every path.
bool startsWith(const Path &path, const Path &prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!equalNoCase(path[i], prefix[i]))
            return false;
    }
    return true;
}

namespace {

// The escapes of a quoted string: a byte, and the letter after a backslash that stands for it.
struct Escape
{
    char byte;
    char letter;
};
// One table serves encodeString and decodeString, so the two directions agree.
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'"', '"'}, {'\r', 'r'}, {'\n', 'n'}, {'\t', 't'}};

// Decodes a quoted string up to its closing quote; without one, as far as it goes. An escape
// this store never writes stays as written.
std::string decodeString(std::string_view raw)
{
    std::string out;
    // Starts at 1 to skip the opening quote that valueIn checked. Anything after the closing quote
    // is ignored, and a backslash as the last byte is kept as a plain byte.
    for (std::size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out.push_back(raw[i]);
            continue;
        }
        const char e = raw[++i];
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [&](const Escape &x) { return x.letter == e; });
        if (escape != std::end(kEscapes)) {
            out.push_back(escape->byte);
        } else if (e == 'x' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 &&
                   hexValue(raw[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2])));
            i += 2;
        } else {
            out.push_back('\\');
            out.push_back(e);
        }
    }
    return out;
}

// Decimal, or hex after "0x", once blanks are trimmed; no sign. At most 10 digits, so v cannot
// overflow before the 32-bit test: 4294967295 passes, 4294967296 fails. "0x" alone stays decimal
// and fails on the 'x'.
std::optional<std::uint32_t> decodeNumber(std::string_view text)
{
    text = trimSpace(text);
    unsigned long long v = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && toLowerAscii(text[1]) == 'x') {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    for (const char c : text) {
        const int d = base == 16 ? hexValue(c) : (isDigit(c) ? c - '0' : -1);
        if (d < 0)
            return std::nullopt;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (v > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

} // namespace

// Control bytes outside the table and DEL become \xHH, and every other byte goes through as is: a
// tab and byte 0x01 become \t and \x01.
std::string encodeString(std::string_view value)
{
    std::string out = "\"";
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [&](const Escape &e) { return e.byte == ch; });
        if (escape != std::end(kEscapes)) {
            out.push_back('\\');
            out.push_back(escape->letter);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out.push_back(hexDigit(c >> 4));
            out.push_back(hexDigit(c & 15));
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
    return out;
}

std::optional<StoredValue> valueIn(const IniFile &ini, const std::string &section,
                                   std::string_view name)
{
    if (!ini.hasSection(section))
        return std::nullopt;
    const std::optional<std::string> raw = ini.rawValue(section, encodeName(name, true));
    if (!raw)
        return std::nullopt;
    StoredValue v;
    // The prefix is matched in any case. A bad number is kept as malformed with 0, so getNumber
    // can refuse it. Text that starts with a quote is decoded; anything else is a hand-written
    // string, taken as stored.
    if (startsWithNoCase(*raw, kNumberPrefix)) {
        const auto n = decodeNumber(std::string_view(*raw).substr(kNumberPrefix.size()));
        v.isNumber = true;
        v.malformed = !n;
        v.number = n.value_or(0);
    } else if (!raw->empty() && raw->front() == '"') {
        v.text = decodeString(*raw);
    } else {
        v.text = *raw;
    }
    return v;
}

// A read takes no store lock; it goes through the profile loader, which may serve an
// already-loaded file.
std::optional<StoredValue> readValue(Hive hive, std::string_view key, std::string_view name)
{
    const Location loc = locate(hive, hivePath(hive, key));
    std::shared_ptr<const IniFile> holder;
    return valueIn(loadProfile(loc.file, holder), loc.section, name);
}

} // namespace platform::store
