// Private-profile INI files: a list of the file's lines, looked up and changed in place.
#include "platform/base/IniFile.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/NumberText.h"

#include <algorithm>

namespace platform {

namespace {

// Marks the top-of-file block from blocks(""), which has no section line; removeSection handles ""
// through removeKey, so this value is never used as an erase index.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A profile larger than this is not a profile; it reads as empty.
constexpr std::uint64_t kMaxProfileBytes = std::uint64_t(256) << 20;

// Each CR and each LF becomes one blank, so the length is unchanged: "a\r\nb" becomes "a  b".
// Every name and value written into a line passes through here, so a write cannot split one line
// into several.
std::string oneLine(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// Takes the text after the first '=' and trims it: "Name = x = y " gives "x = y". A line with no
// '=' gives an empty view.
std::string_view valueText(std::string_view lineText)
{
    const std::size_t eq = lineText.find('=');
    return eq == std::string_view::npos ? std::string_view() : trimSpace(lineText.substr(eq + 1));
}

// Strips only one enclosing pair: "\"\"" gives an empty value. A lone "\"" has size 1 and is
// returned as it is.
std::string_view unquote(std::string_view v)
{
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

// Each line keeps its raw text so that text() writes it back unchanged; only the trimmed copy is
// classified. "[ Main ] ; x" names section "Main", "[abc" (no ']') names "abc", and "[]" names "",
// which sections() skips and blocks("") never reaches. A line such as "=x" or "junk" is neither a
// section nor a key and survives only as text.
IniFile IniFile::parse(std::string_view text)
{
    // text() writes only the lines, so a profile saved after parsing no longer starts with the
    // mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3); // a UTF-8 byte-order mark written by some editors
    IniFile ini;
    LineReader reader(text);
    std::string_view raw;
    while (reader.next(raw)) {
        Line line;
        line.text = std::string(raw);
        const std::string_view t = trimSpace(raw);
        if (!t.empty() && t.front() == '[') {
            const std::size_t close = t.find(']');
            line.isSection = true;
            line.section = std::string(
                trimSpace(t.substr(1, close == std::string_view::npos ? t.npos : close - 1)));
        } else if (!t.empty() && t.front() != ';') {
            const std::size_t eq = t.find('=');
            if (eq != std::string_view::npos && !trimSpace(t.substr(0, eq)).empty()) {
                line.isKey = true;
                line.key = std::string(trimSpace(t.substr(0, eq)));
            }
        }
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

// A missing file becomes an empty profile, so writeString creates it. Any other read error gives
// nullopt.
std::optional<IniFile> IniFile::tryLoad(const std::string &path, FileStamp *stamp)
{
    std::string bytes;
    const FileError e = readWholeFile(path, bytes, kMaxProfileBytes, stamp);
    if (e == FileError::NotFound)
        return IniFile();
    if (e != FileError::None)
        return std::nullopt;
    return parse(bytes);
}

// Collapses both "missing" and "unreadable" into an empty profile. This suits readers but not
// writers, which use tryLoad.
IniFile IniFile::load(const std::string &path)
{
    std::optional<IniFile> ini = tryLoad(path);
    return ini ? std::move(*ini) : IniFile();
}

std::vector<IniFile::Block> IniFile::blocks(std::string_view section) const
{
    std::vector<Block> found;
    const bool top = section.empty();
    std::size_t i = 0;
    if (top) {
        while (i < m_lines.size() && !m_lines[i].isSection)
            ++i;
        found.push_back({kNone, 0, i});
        return found;
    }
    for (; i < m_lines.size(); ++i) {
        if (!m_lines[i].isSection || !equalNoCase(m_lines[i].section, section))
            continue;
        std::size_t end = i + 1;
        while (end < m_lines.size() && !m_lines[end].isSection)
            ++end;
        found.push_back({i, i + 1, end});
    }
    return found;
}

// Blocks and lines are searched in file order, so when a key repeats, the earliest occurrence is
// the one read.
const IniFile::Line *IniFile::findKey(std::string_view section, std::string_view key) const
{
    for (const Block &b : blocks(section)) {
        for (std::size_t i = b.begin; i < b.end; ++i) {
            if (m_lines[i].isKey && equalNoCase(m_lines[i].key, key))
                return &m_lines[i];
        }
    }
    return nullptr;
}

std::optional<std::string> IniFile::rawValue(std::string_view section, std::string_view key) const
{
    const Line *line = findKey(section, trimSpace(key));
    if (!line)
        return std::nullopt;
    return std::string(valueText(line->text));
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const Line *line = findKey(section, trimSpace(key));
    if (!line)
        return std::nullopt;
    return std::string(unquote(valueText(line->text)));
}

std::string IniFile::string(std::string_view section, std::string_view key,
                            std::string_view defaultValue) const
{
    std::optional<std::string> v = value(section, key);
    return v ? std::move(*v) : std::string(defaultValue);
}

// The default applies only when the key is missing; a present but non-numeric value goes to
// platform::atoi.
int IniFile::integer(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string> v = value(section, key);
    return v ? platform::atoi(*v) : defaultValue;
}

// The top of the file always exists as a block, so "" is always reported as present.
bool IniFile::hasSection(std::string_view section) const
{
    if (section.empty())
        return true;
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &l) {
        return l.isSection && equalNoCase(l.section, section);
    });
}

// Compares each name against those already collected, case-insensitively; "[Main]" then "[MAIN]"
// yields only "Main".
std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> names;
    for (const Line &l : m_lines) {
        if (!l.isSection || l.section.empty())
            continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string &n) {
            return equalNoCase(n, l.section);
        });
        if (!seen)
            names.push_back(l.section);
    }
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> names;
    for (const Block &b : blocks(section)) {
        for (std::size_t i = b.begin; i < b.end; ++i) {
            const Line &l = m_lines[i];
            if (!l.isKey)
                continue;
            const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string &n) {
                return equalNoCase(n, l.key);
            });
            if (!seen)
                names.push_back(l.key);
        }
    }
    return names;
}

// The check runs on the flattened text, so "a\n" becomes "a " and is quoted because of its
// trailing blank. "\"a\"" is written as "\"\"a\"\"", and unquote reads it back as "\"a\"".
void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string flat = oneLine(value);
    const std::string_view v = flat;
    const bool needsQuotes =
        trimSpace(v).size() != v.size() || (v.size() >= 2 && v.front() == '"' && v.back() == '"');
    setRawValue(section, key, needsQuotes ? "\"" + flat + "\"" : flat);
}

// Checks twice: first the name as given, which matches a header read with a CR inside it, then the
// name with line breaks made blanks, which is the one written. A blank line is added first when
// the last line is not blank.
void IniFile::addSection(std::string_view section)
{
    const std::string_view wanted = trimSpace(section);
    if (hasSection(wanted))
        return;
    const std::string name(trimSpace(oneLine(wanted)));
    if (hasSection(name))
        return;
    if (!m_lines.empty() && !trimSpace(m_lines.back().text).empty())
        m_lines.push_back(Line{});
    Line head;
    head.text = "[" + name + "]";
    head.section = name;
    head.isSection = true;
    m_lines.push_back(std::move(head));
}

// The first pass replaces the whole text of the first matching key line with its key as written,
// "=" and the value. Spacing around '=' and anything after the value are lost.
void IniFile::setRawValue(std::string_view section, std::string_view key, std::string_view raw)
{
    // Names are looked up as given (a file may hold bytes that are never written anew, such as
    // a CR inside a line); new lines get names without line breaks.
    const std::string_view wantedSection = trimSpace(section);
    const std::string_view wantedKey = trimSpace(key);
    const std::string value = oneLine(raw);
    for (const Block &b : blocks(wantedSection)) {
        for (std::size_t i = b.begin; i < b.end; ++i) {
            Line &l = m_lines[i];
            if (l.isKey && equalNoCase(l.key, wantedKey)) {
                l.text = l.key + "=" + value;
                return;
            }
        }
    }
    // A key that trims to nothing is not added, because it would not parse back as a key.
    const std::string keyName(trimSpace(oneLine(wantedKey)));
    if (keyName.empty())
        return;
    const std::string name = hasSection(wantedSection)
                                 ? std::string(wantedSection)
                                 : std::string(trimSpace(oneLine(wantedSection)));
    // The recursive call ends at once, because the first pass finds these names via findKey's same
    // lookup.
    if (findKey(name, keyName)) { // the names without line breaks are already there
        setRawValue(name, keyName, raw);
        return;
    }
    addSection(name);
    // front() exists because addSection has just ensured the section is present, and "" always has
    // its top block.
    const Block b = blocks(name).front();
    // A new key goes after the section's last key, ahead of the blank lines and comments that
    // separate it from the next section.
    std::size_t at = b.begin;
    // With no keys, at stays at b.begin, just after the header. For "[A]","x=1","","; c","[B]", at
    // becomes 2 and the new key goes before the blank line.
    for (std::size_t i = b.begin; i < b.end; ++i) {
        if (m_lines[i].isKey)
            at = i + 1;
    }
    Line line;
    line.text = keyName + "=" + value;
    line.key = keyName;
    line.isKey = true;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

// Removes every matching key line in every block of the section, not only the first.
void IniFile::removeKey(std::string_view section, std::string_view key)
{
    const std::string keyName(trimSpace(key));
    const std::vector<Block> found = blocks(section);
    // Back to front, so the indexes of the blocks still to visit stay valid.
    for (auto b = found.rbegin(); b != found.rend(); ++b) {
        // Walks each block backwards, so an erase never shifts a line not yet checked.
        for (std::size_t i = b->end; i-- > b->begin;) {
            if (m_lines[i].isKey && equalNoCase(m_lines[i].key, keyName))
                m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// For "" only the top keys are removed, and comments and blank lines there stay. For a named
// section, each block is erased from its header to the next section line, comments included.
void IniFile::removeSection(std::string_view section)
{
    if (trimSpace(section).empty()) {
        for (const std::string &k : keys({}))
            removeKey({}, k);
        return;
    }
    const std::vector<Block> found = blocks(trimSpace(section));
    for (auto b = found.rbegin(); b != found.rend(); ++b)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(b->header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(b->end));
}

std::string IniFile::text() const
{
    LineWriter out;
    for (const Line &l : m_lines)
        out.writeLine(l.text);
    return out.take();
}

bool IniFile::save(const std::string &path) const
{
    return saveFileAtomically(path, text()) == FileError::None;
}

std::string IniFile::readString(const std::string &path, std::string_view section,
                                std::string_view key, std::string_view defaultValue)
{
    return load(path).string(section, key, defaultValue);
}

int IniFile::readInt(const std::string &path, std::string_view section, std::string_view key,
                     int defaultValue)
{
    return load(path).integer(section, key, defaultValue);
}

// When the file exists but cannot be read, it is left untouched and false is returned. A missing
// file is created with the one key.
bool IniFile::writeString(const std::string &path, std::string_view section, std::string_view key,
                          std::string_view value)
{
    std::optional<IniFile> ini = tryLoad(path);
    if (!ini)
        return false;
    ini->setValue(section, key, value);
    return ini->save(path);
}

bool IniFile::deleteKey(const std::string &path, std::string_view section, std::string_view key)
{
    std::optional<IniFile> ini = tryLoad(path);
    if (!ini)
        return false;
    // The text is compared before and after the change. When nothing was removed, true is returned
    // without writing, so a missing file is not created.
    const std::string before = ini->text();
    ini->removeKey(section, key);
    // Nothing to remove leaves the file (or its absence) as it is.
    return ini->text() == before || ini->save(path);
}

bool IniFile::deleteSection(const std::string &path, std::string_view section)
{
    std::optional<IniFile> ini = tryLoad(path);
    if (!ini)
        return false;
    const std::string before = ini->text();
    ini->removeSection(section);
    // Nothing to remove leaves the file (or its absence) as it is.
    return ini->text() == before || ini->save(path);
}

} // namespace platform
