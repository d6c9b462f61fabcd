// Walking a file's lines: header, skipped lines, titles and bodies, CR LF and LF alike.
#include "common/GcdLineScanner.h"

#include "common/GcdGrammar.h"
#include "testing/GcdBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

Walk walk(std::string_view bytes)
{
    Walk w;
    GcdLineScanner scanner(bytes);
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
    EXPECT_EQ(scanner.position(), bytes.size());
    return w;
}

std::string worked()
{
    return GcdBuilder("#!DST-2.0 example header")
        .line("")
        .line("$REFERENCE")
        .line("trial01.gcd")
        .line("!Cadence")
        .line("112.5")
        .line("!KneeAngles-3 2")
        .line("1.0 2.0 3.0 0.1 0.2 0.3")
        .line("1.5 2.5 3.5 0.1 0.2 0.4")
        .str();
}

} // namespace

TEST(GcdLineScanner, ReadsSameSections_WhenLinesEndInCrLfOrLf)
{
    const std::string crlf = worked();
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
