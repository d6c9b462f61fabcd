// Walking a file's lines: header, skipped lines, titles and bodies, CR LF and LF alike.
#include "common/GcdLineScanner.h"

#include "common/GcdGrammar.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace common;
using testing_support::GcdBuilder;

namespace {

struct Walk
{
    bool hasHeader = false;
    std::string header;
    // Each section: its title, then its body lines.
    std::vector<std::vector<std::string>> sections;
};

Walk walkWith(GcdLineScanner &scanner)
{
    Walk w;
    std::string_view line;
    w.hasHeader = scanner.readHeaderLine(line);
    if (!w.hasHeader)
        return w;
    w.header = std::string(line);
    std::string_view title;
    while (scanner.nextTitle(title)) {
        std::vector<std::string> section{std::string(title)};
        while (scanner.nextBodyLine(line))
            section.emplace_back(line);
        w.sections.push_back(std::move(section));
    }
    return w;
}

Walk walk(std::string_view bytes)
{
    GcdLineScanner scanner(bytes);
    const Walk w = walkWith(scanner);
    if (w.hasHeader) {
        EXPECT_EQ(scanner.position(), bytes.size());
    }
    return w;
}

bool operator==(const Walk &a, const Walk &b)
{
    return a.hasHeader == b.hasHeader && a.header == b.header && a.sections == b.sections;
}

} // namespace

TEST(GcdLineScanner, ReadsSameSections_WhenLinesEndInCrLfOrLf)
{
    const std::string crlf = testing_support::gcdWorkedExample();
    std::string lf = crlf;
    std::erase(lf, '\r');
    for (const std::string &bytes : {crlf, lf}) {
        const Walk w = walk(bytes);
        ASSERT_TRUE(w.hasHeader);
        EXPECT_EQ(w.header, "#!DST-2.0 example header");
        ASSERT_EQ(w.sections.size(), 3u);
        EXPECT_EQ(w.sections[0], (std::vector<std::string>{"$REFERENCE", "trial01.gcd"}));
        EXPECT_EQ(w.sections[1], (std::vector<std::string>{"!Cadence", "112.5"}));
        EXPECT_EQ(w.sections[2],
                  (std::vector<std::string>{"!KneeAngles-3 2", "1.0 2.0 3.0 0.1 0.2 0.3",
                                            "1.5 2.5 3.5 0.1 0.2 0.4"}));
    }
}

TEST(GcdLineScanner, SkipsEmptyAndLeadingLines_AroundSections)
{
    const std::string bytes = GcdBuilder("")
                                  .lineEnd("\n")
                                  .line("")
                                  .line("")
                                  .line("  #!dst")
                                  .line("ignored before any title")
                                  .line(" !not a title")
                                  .line("$Notes")
                                  .line("")
                                  .line("  kept as read  ")
                                  .line("!Empty")
                                  .line("!Last")
                                  .line("7")
                                  .withoutFinalLineEnd()
                                  .str();
    const Walk w = walk(bytes);
    ASSERT_TRUE(w.hasHeader);
    EXPECT_EQ(w.header, "  #!dst");
    ASSERT_EQ(w.sections.size(), 3u);
    EXPECT_EQ(w.sections[0], (std::vector<std::string>{"$Notes", "  kept as read  "}));
    EXPECT_EQ(w.sections[1], (std::vector<std::string>{"!Empty"}));
    EXPECT_EQ(w.sections[2], (std::vector<std::string>{"!Last", "7"}));
}

TEST(GcdLineScanner, FindsNoHeader_WhenFileIsEmptyOrBlankLines)
{
    for (const char *bytes : {"", "\n", "\r\n\r\n", "\n\n\n"}) {
        GcdLineScanner scanner(bytes);
        std::string_view line;
        EXPECT_FALSE(scanner.readHeaderLine(line)) << '"' << bytes << '"';
    }
}

TEST(GcdLineScanner, HasNoSections_WhenHeaderOnly)
{
    for (const char *bytes : {"#!DST", "#!DST\r\n", "#!DST\nno title here\n"}) {
        const Walk w = walk(bytes);
        EXPECT_TRUE(w.hasHeader);
        EXPECT_TRUE(w.sections.empty()) << bytes;
    }
}

TEST(GcdLineScanner, KeepsOtherCarriageReturns_InsideLines)
{
    const Walk w = walk("#!DST\n$T\na\rb\r\r\n");
    ASSERT_EQ(w.sections.size(), 1u);
    EXPECT_EQ(w.sections[0], (std::vector<std::string>{"$T", "a\rb\r"}));
}

// A file read block by block walks as the same bytes in memory do, wherever lines, CR LF pairs
// and line ends fall against the blocks: lines across a block's end, a line longer than a
// block, a CR at a block's end with its LF after it, and a last line without a line end; and
// it walks the same again after a rewind.
TEST(GcdLineScanner, ReadsAFileBlockByBlock_AsTheSameBytesInMemory)
{
    constexpr std::size_t block = std::size_t(256) << 10;
    std::vector<std::string> files;
    std::string lines = "#!DST blocks\r\n!A\r\n";
    while (lines.size() < 3 * block)
        lines += std::to_string(lines.size()) + " 1.5\r\n";
    files.push_back(lines + "!Last\r\n7");
    std::string crAtEnd = "#!DST\n$T\n";
    crAtEnd += std::string(block - crAtEnd.size() - 1, 'x') + "\r\n" + "after\r\n";
    files.push_back(crAtEnd);
    std::string longLine =
        "#!DST\r\n!Wide\r\n" + std::string(3 * block + 17, '5') + "\r\n!Next\r\n";
    files.push_back(longLine + "1\r");
    files.push_back(std::string(block + 3, '\n') + "#!DST\n!A\n1\n");
    testing_support::TempDir dir;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = dir.write("f" + std::to_string(i), files[i]);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        GcdLineScanner scanner(fd, std::uint64_t(1) << 40);
        const Walk expected = walk(files[i]);
        for (int pass = 0; pass < 2; ++pass) {
            scanner.rewind();
            EXPECT_TRUE(walkWith(scanner) == expected) << "pass " << pass;
            EXPECT_EQ(scanner.position(), files[i].size());
            EXPECT_FALSE(scanner.failed());
        }
        ::close(fd);
    }
}

// A file that is longer than the reader allows, or that cannot be read, ends the walk as a
// failure, not as the end of the file.
TEST(GcdLineScanner, FailsRatherThanEnds_WhenTheFileCannotBeReadToItsEnd)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("f.gcd", "#!DST\r\n!A\r\n1\r\n2\r\n");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    GcdLineScanner tooLong(fd, 10);
    std::string_view line;
    EXPECT_FALSE(tooLong.readHeaderLine(line));
    EXPECT_TRUE(tooLong.failed());
    ::close(fd);
    GcdLineScanner closed(fd, 1000);
    EXPECT_FALSE(closed.readHeaderLine(line));
    EXPECT_TRUE(closed.failed());
}
