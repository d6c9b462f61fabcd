// Golden records of the DST/GCD readers: the files, the recorder, the comparison.
#include "testing/GcdGolden.h"

#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace testing_support {

namespace {

// Every title form the grammar knows, each with a row or two.
std::string titles()
{
    // The default header is written first, and each line added after it ends in CR LF.
    GcdBuilder b;
    // The same two lines of twelve values follow every title, so only the title changes from one
    // section to the next.
    for (const char *title : {"!Name -3",
                              "!Name - 3",
                              "!Name-3-2 5",
                              "!Name 5 extra",
                              "! Name",
                              "!",
                              "!Data-0",
                              "$My Notes",
                              "$Notes-1",
                              "!Name 300",
                              "!Name  -  3  -2   7  ",
                              "!Name-",
                              "!-",
                              "!- -",
                              "!Tab\tName-2",
                              "!Name-x-2",
                              "!Name-65535",
                              "!Name-3 -1",
                              "!Name 12abc",
                              "!Name 1 2 3",
                              "$",
                              "$ ",
                              "$Two  Pieces 4",
                              "!Name-+3",
                              "!Name--3",
                              "!Name-3.7",
                              "!Name-70000"}) {
        b.line(title);
        b.line("1.5 2 3 4 5 6 7 8 9 10 11 12");
        b.line("13 14 15 16 17 18 19 20 21 22 23 24.5");
    }
    return b.str();
}

// Lines that are no value lines, and value lines of every odd shape.
std::string oddValueLines(std::string_view ending)
{
    // The lines added here take the line end passed to gcdNoValueLines, so the CR LF and LF cases
    // differ only in their line ends.
    return gcdNoValueLines(ending)
        .line("  +7  -8\t\t+.5 -.25 5. -. + -")
        .line("1..2 1.2.3 --1 +-1 -+1 ++1 0 -0 -0.0 +0.000")
        .line("\v9\f \r10\r \t11\v\f")
        .line("12\r\r")
        .line("\x80 1")
        .line("7 8 \xff")
        .line(std::string("3 \0 4", 5))
        .line("!Pieces-2")
        .line("00000000000000000000000000012.5000000000000000000000000000000")
        .line("123456789012345678901234567890.123456789 0.1 0.2 0.3")
        .line("9007199254740993 9007199254740992.5 0.30000000000000004441")
        .line("1." + std::string(400, '9') + " 3")
        .line("0." + std::string(400, '0') + "1 -0." + std::string(330, '0') + "7")
        .line(std::string(320, '9') + " -" + std::string(320, '9'))
        .line("340282346638528859811704183484516925440.0 340282356779733661637539395458142568448")
        .line("0.000000000000000000000000000000000000000000001 1.17549435e38")
        .line("16777217 16777216.5 0.1 100.00000001 -179.99999999 -123.45678900")
        .line("2.50000000 2.49999999 1234567.891234 0.000001 0.0000001")
        .str();
}

// Sections with values spread over lines, rows over lines, leftovers and empty sections.
std::string rowsAndLeftovers()
{
    return GcdBuilder()
        .line("!Seven-3")
        .line("1 2 3 4 5 6 7")
        .line("!Spread-2 4")
        .line("1 2")
        .line("3")
        .line("4 5 6 7 8")
        .line("9")
        .line("!Empty")
        .line("!OnlyBlanks-2")
        .line("   ")
        .line("\t")
        .line("!FirstBlankThenInt")
        .line("  ")
        .line("5 6")
        .line("!IntFirst-2")
        .line("5 6.5")
        .line("7.25 8")
        .line("$Text")
        .line("")
        .line("  indented - with dash")
        .line("tab\there")
        .line("!not title? no: this is one")
        .line("$Last")
        .str();
}

// A section long enough for Cancel polls inside it, followed by more sections.
std::string longSection(int lines, std::string_view ending = "\r\n")
{
    // lineEnd is set before anything else is added, so the reference list, the body and the later
    // sections all take the given end.
    GcdBuilder b;
    b.lineEnd(ending).text("REFERENCE", {"a.gcd", "b.gcd"}).line("!Long-2");
    for (int i = 0; i < lines; ++i)
        b.line(platform::formatv("%d.5 -%d.25", i, i));
    // Sections come after the long body, so a dump shows whether a read got past it.
    b.line("!Next").line("1").text("After", {"x"});
    return b.str();
}

// Many sections and lines that run across any read buffer: a long section, one line of a
// quarter of a million values, a long text line, and sections after them.
std::string bigFile()
{
    // The text is built by hand rather than with GcdBuilder, so that CR LF and LF ends can be
    // mixed in one file.
    std::string text = "#!DST-2.0 big file\r\n$REFERENCE\r\ntrial.gcd\r\n!Curve-3 12\r\n";
    unsigned seed = 12345;
    for (int r = 0; r < 40000; ++r) {
        for (int c = 0; c < 6; ++c) {
            // This is a fixed-seed linear congruential step with unsigned arithmetic that wraps
            // modulo 2^32, so every run builds the same bytes.
            seed = seed * 1103515245u + 12345u;
            // seed >> 8 is below 2^24, so the int is never negative; % 360000 gives 0 to 359999,
            // and the division and shift map that to -180.0 up to 179.999.
            const double value = (static_cast<int>(seed >> 8) % 360000) / 1000.0 - 180.0;
            text += platform::formatFixed(value, 8);
            // The third value of every row where r % 7 == 3 is followed by a tab. Each row also
            // keeps a separator after its last value.
            text += (r % 7 == 3 && c == 2) ? '\t' : ' ';
        }
        // Rows 0, 5, 10 and so on end in LF alone, and all other rows end in CR LF.
        text += (r % 5 == 0) ? "\n" : "\r\n";
    }
    text += "!OneLine-4\r\n";
    // The value i is written as "(i % 1000).(i % 7)"; for example, i = 1234 gives "234.2". A
    // double blank follows every third value.
    for (int i = 0; i < 250000; ++i) {
        text += platform::formatv("%d.%d", i % 1000, i % 7);
        text += i % 3 == 0 ? "  " : " ";
    }
    text += "\r\n$LongText\r\n";
    text += std::string(700000, 'x') + "\r\n";
    for (int s = 0; s < 50; ++s)
        text += platform::formatv("!Small%d\r\n%d.125\r\n", s, s);
    return text;
}

// The record holds the icon's number, not a name.
std::string iconName(platform::MessageIcon icon)
{
    return platform::formatInt(static_cast<int>(icon));
}

// This is a 64-bit FNV-1a hash over every byte of every item.
std::string fnv(const std::vector<std::string> &items)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::string &item : items) {
        for (const char c : item) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        // Mixing 0xff after each item makes ["ab","c"] and ["a","bc"] hash differently.
        hash ^= 0xffu;
        hash *= 1099511628211ull;
    }
    // The hash is written as sixteen zero-padded hex digits.
    return platform::formatv("%016llx", static_cast<unsigned long long>(hash));
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // An empty pattern would match at every position, so the text is returned as it was.
    if (from.empty())
        return text;
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Blocks of a golden file: "=== name" starts one.
std::map<std::string, std::string> readBlocks(const std::string &path)
{
    // Text before the first "=== " line belongs to no block and is dropped. A later block with a
    // name already seen replaces the earlier one, and a file that cannot be opened gives an empty
    // map.
    std::map<std::string, std::string> blocks;
    std::ifstream in(path, std::ios::binary);
    std::string line, name, block;
    bool any = false;
    while (std::getline(in, line)) {
        // The rfind call at position 0 is a starts-with test.
        if (line.rfind("=== ", 0) == 0) {
            if (any)
                blocks[name] = block;
            name = line.substr(4);
            block.clear();
            any = true;
            continue;
        }
        // getline drops the '\n', so it is added back here; a '\r' before it stays in the block.
        block += line;
        block += '\n';
    }
    if (any)
        blocks[name] = block;
    return blocks;
}

} // namespace

const std::vector<GcdGoldenCase> &gcdGoldenCases()
{
    // The table is built once, on the first call, and keeps the same order on every later call.
    static const std::vector<GcdGoldenCase> cases = [] {
        std::vector<GcdGoldenCase> c;
        // By default a case is read as "t.gcd", never reports Cancel and has no pathOnly mode.
        const auto add = [&c](std::string name, std::string bytes, std::string fileName = "t.gcd",
                              int cancelAtPoll = 0) {
            c.push_back({std::move(name), std::move(fileName), std::move(bytes), cancelAtPoll, ""});
        };
        add("worked-example-crlf", gcdWorkedExample("\r\n"));
        add("worked-example-lf", gcdWorkedExample("\n"), "t.dst");
        add("worked-example-no-final-end", GcdBuilder()
                                               .line("!Cadence")
                                               .line("112.5")
                                               .line("!Cut-2")
                                               .line("1.5 2.25")
                                               .line("3.125 4.")
                                               .withoutFinalLineEnd()
                                               .str());
        add("cut-inside-number", std::string("#!DST\r\n!Cut-2\r\n1.5 2.25\r\n3.1"));
        add("cut-inside-title", std::string("#!DST\r\n!Cut-2\r\n1.5 2.25\r\n!Tru"));
        add("ends-in-lone-cr", std::string("#!DST\r\n!A\r\n1 2\r"));
        add("cr-cr-lf", std::string("#!DST\r\r\n!A\r\r\n1 2\r\r\n$T\r\r\nline\r\r\n"));
        // Mixed-case extensions check how the extension in the file name is matched.
        add("header-only", "#!DST-2.0 header only\r\n", "Header.Gcd");
        add("header-only-no-end", "#!DST", "h.GCD");
        add("header-blank-lines-before", "\r\n\n\r\n  #!dst lower case\r\n!A\r\n1\r\n");
        add("header-tab-before", "\t#!DsT\n!A\n1\n");
        add("empty-file", "");
        add("only-line-ends", "\r\n\n\n");
        add("not-header-four-chars", "#!DS\r\n!A\r\n1\r\n");
        add("not-header-blank-line", "   \r\n#!DST\r\n");
        add("not-header-text", "hello\r\n#!DST\r\n");
        // The explicit length keeps the two trailing NUL bytes.
        add("not-header-binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        add("lines-before-first-title",
            "#!DST\r\nfree text\r\n1 2 3\r\n $NotTitle\r\n\r\n !AlsoNot\r\n!A\r\n1\r\n");
        add("no-title-line", "#!DST\r\nsome text\r\n1 2 3\r\n");
        add("titles", titles());
        add("odd-value-lines-crlf", oddValueLines("\r\n"));
        add("odd-value-lines-lf", oddValueLines("\n"));
        add("rows-and-leftovers", rowsAndLeftovers(), "noext");
        add("extension-dot-only", gcdWorkedExample("\r\n"), ".gcd");
        add("extension-in-folder", gcdWorkedExample("\r\n"), "a.gcd.dir");
        // The explicit length keeps the NUL bytes inside the lines.
        add("nul-bytes", std::string("#!DST\0x\r\n!A\0B\r\n1 2\r\n$T\r\na\0b\r\n", 28));
        add("high-bytes", "#!DST \xe9\xe8\r\n!Gr\xfc\xdf-2\r\n1 2\r\n$Noti\xe7\xe9\r\n\xe0 la\r\n");
        add("too-many-values-per-row", "#!DST\r\n!Before\r\n1\r\n!X-40000-40000\r\n1 2 3\r\n");
        add("too-many-values-averaged",
            "#!DST\r\n!Before\r\n1\r\n!X-1024-1024 2\r\n1 2 3\r\n!After\r\n2\r\n");
        add("most-values-per-row", "#!DST\r\n!X-1024-1024\r\n1 2 3\r\n!Y\r\n4\r\n");
        add("huge-dimensions", "#!DST\r\n!X-65535-65535-65535-65535-65535 3\r\n1\r\n");
        add("huge-count", "#!DST\r\n!X 99999999999999999999\r\n1 2\r\n!Y 256\r\n3 4\r\n");
        add("long-section", longSection(4600));
        add("long-section-lf", longSection(3001, "\n"));
        // The fourth argument is the 1-based poll at which the recorder answers Cancel.
        add("cancel-before-first-section", longSection(4600), "t.gcd", 1);
        add("cancel-first-poll-in-body", longSection(4600), "t.gcd", 3);
        add("cancel-third-poll", longSection(4600), "t.gcd", 5);
        add("cancel-before-later-section", longSection(10), "t.gcd", 3);
        add("cancel-at-last-section", longSection(10), "t.gcd", 4);
        add("big-file", bigFile(), "big.gcd");
        add("big-file-cancel", bigFile(), "big.gcd", 9);
        // The pathOnly cases have no bytes. checkGcdGolden reads them only from a path, leaving
        // nothing at the path for "missing" and creating a folder there for "folder".
        c.push_back({"missing-file", "missing.gcd", "", 0, "missing"});
        c.push_back({"folder", "folder.gcd", "", 0, "folder"});
        return c;
    }();
    return cases;
}

// Every message is answered Ok, so a reader goes on as if the user had closed the box.
platform::MessageAnswer GcdEventLog::show(std::string_view text, platform::MessageIcon icon,
                                          platform::MessageButtons buttons)
{
    // The temporary folder's path becomes "<dir>" before escaping, so the record does not depend
    // on where TempDir is made. If folder is empty, nothing is replaced.
    events.push_back("message icon=" + iconName(icon) +
                     " buttons=" + platform::formatInt(static_cast<int>(buttons)) + " " +
                     gcdGoldenEscape(replaceAll(std::string(text), folder, "<dir>")));
    return platform::MessageAnswer::Ok;
}

void GcdEventLog::beginProgress(int lower, int upper, int step, bool showCancel,
                                std::string_view text)
{
    events.push_back(
        platform::formatv("begin %d %d %d cancel=%d ", lower, upper, step, showCancel ? 1 : 0) +
        gcdGoldenEscape(text));
}

void GcdEventLog::setProgressRange(int lower, int upper)
{
    events.push_back(platform::formatv("range %d %d", lower, upper));
}

void GcdEventLog::setProgressPos(int pos)
{
    events.push_back(platform::formatv("pos %d", pos));
}

void GcdEventLog::stepProgress()
{
    events.emplace_back("step");
}

void GcdEventLog::setProgressText(std::string_view text)
{
    events.push_back("text " + gcdGoldenEscape(text));
}

bool GcdEventLog::isProgressCancelled()
{
    ++polls;
    // polls is at least 1 here, so a cancelAtPoll of 0 never matches. With a cancelAtPoll of 3,
    // polls 1 and 2 log "-> 0", poll 3 logs "-> 1", and poll 4 logs "-> 0" again.
    const bool cancelled = polls == cancelAtPoll;
    events.push_back(platform::formatv("poll %d -> %d", polls, cancelled ? 1 : 0));
    return cancelled;
}

void GcdEventLog::endProgress()
{
    events.emplace_back("end");
}

std::string gcdGoldenEscape(std::string_view bytes)
{
    std::string out;
    for (const char ch : bytes) {
        // The cast to unsigned char makes bytes from 128 upward compare as large values rather
        // than as negatives.
        const auto c = static_cast<unsigned char>(ch);
        // The backslash itself is escaped, so a literal "\x0d" in the data cannot be mistaken for
        // an escaped CR. For example, "\r\n" becomes "\x0d\x0a".
        if (c < 0x20 || c >= 0x7f || c == '\\')
            out += platform::formatv("\\x%02x", static_cast<unsigned>(c));
        else
            out += ch;
    }
    return out;
}

std::string gcdGoldenBits(float value)
{
    // The float's bits are written as eight hex digits; for example, 1.0f gives "3f800000".
    return platform::formatv("%08x", std::bit_cast<std::uint32_t>(value));
}

void gcdGoldenLine(std::string &out, std::string_view name, std::string_view value)
{
    out.append(name);
    out.append(": ");
    out.append(value);
    out.push_back('\n');
}

void gcdGoldenTexts(std::string &out, std::string_view name, const std::vector<std::string> &items)
{
    constexpr std::size_t few = 40;
    constexpr std::size_t shortText = 3000;
    // The full form, "count [a][b]…", is used only when there are at most 40 items and their
    // escaped text fits in 3000 characters. An empty list gives "0 ".
    if (items.size() <= few) {
        std::string all;
        for (const std::string &item : items)
            all += "[" + gcdGoldenEscape(item) + "]";
        if (all.size() <= shortText) {
            gcdGoldenLine(out, name, platform::formatv("%d ", items.size()) + all);
            return;
        }
    }
    // With fewer than sixteen items, the first and last groups overlap, so some items appear
    // twice.
    const std::size_t shown = std::min<std::size_t>(items.size(), 8);
    std::string ends;
    for (std::size_t i = 0; i < shown; ++i)
        ends += "[" + gcdGoldenEscape(items[i]).substr(0, 100) + "]";
    ends += " ... ";
    for (std::size_t i = items.size() - shown; i < items.size(); ++i)
        ends += "[" + gcdGoldenEscape(items[i]).substr(0, 100) + "]";
    gcdGoldenLine(out, name, platform::formatv("%d hash=", items.size()) + fnv(items) + " " + ends);
}

std::vector<std::string> gcdGoldenFileLines(const std::string &path)
{
    const std::string bytes = readFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // Each line keeps its '\n'. A final line without one is kept as it is, and a lone '\r'
        // does not end a line. For example, "a\r\nb" gives ["a\x0d\x0a", "b"].
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(gcdGoldenEscape(std::string_view(bytes).substr(start, end - start)));
        start = end;
    }
    return lines;
}

void checkGcdGolden(const std::string &goldenFile, const GcdGoldenRead &read)
{
    const char *write = std::getenv("KVQ_WRITE_GOLDEN");
    // Writing mode is on only when the variable is exactly "1".
    const bool writing = write && std::string_view(write) == "1";
    const std::map<std::string, std::string> expected = readBlocks(goldenFile);
    if (!writing) {
        // When comparing, a missing or empty record stops the test at once.
        ASSERT_FALSE(expected.empty()) << "no golden record at " << goldenFile;
    }
    std::string all;
    TempDir dir;
    for (const GcdGoldenCase &gcdCase : gcdGoldenCases()) {
        // Every case is read from bytes and then from a file, except the pathOnly cases, which are
        // read from a file only.
        for (const bool fromFile : {false, true}) {
            if (!gcdCase.pathOnly.empty() && !fromFile)
                continue;
            // The suffixed name is the block key in the record.
            const std::string name = gcdCase.name + (fromFile ? " [file]" : " [bytes]");
            SCOPED_TRACE(name);
            const std::string path = dir.file(gcdCase.fileName);
            // This clears whatever an earlier case left under the same name, such as a file or a
            // folder, so a bytes read and the "missing" case find nothing there.
            std::filesystem::remove_all(path);
            if (gcdCase.pathOnly == "folder")
                std::filesystem::create_directories(path);
            else if (fromFile && gcdCase.pathOnly.empty())
                dir.write(gcdCase.fileName, gcdCase.bytes);
            GcdEventLog log;
            log.cancelAtPoll = gcdCase.cancelAtPoll;
            log.folder = dir.path();
            // A bytes read gets the bytes and the bare file name. A file read gets nullptr and the
            // full path in the temporary folder.
            std::string dump = read(gcdCase, fromFile ? nullptr : &gcdCase.bytes,
                                    fromFile ? path : gcdCase.fileName, log);
            // The recorded events are appended after the reader's own dump lines.
            gcdGoldenTexts(dump, "events", log.events);
            all += "=== " + name + "\n" + dump;
            if (!writing) {
                const auto found = expected.find(name);
                if (found == expected.end())
                    ADD_FAILURE() << "no golden record for " << name;
                else
                    EXPECT_EQ(found->second, dump);
            }
        }
    }
    if (writing) {
        // The whole record is rewritten in case order. Binary mode keeps '\n' as it is, which
        // matches how readBlocks splits the file.
        std::ofstream out(goldenFile, std::ios::binary | std::ios::trunc);
        out << all;
        ASSERT_TRUE(out.good()) << "cannot write " << goldenFile;
    }
}

} // namespace testing_support
