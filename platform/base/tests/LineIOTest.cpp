// Lines end in LF with an optional CR before it; written lines end in CR LF.
#include "platform/base/LineIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Once next returns false the reader must be at its end, with position equal to the input size, so
// a trailing ending is consumed too.
std::vector<std::string> linesOf(std::string_view data)
{
    platform::LineReader reader(data);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.position(), data.size());
    return lines;
}

struct LinesCase
{
    std::string_view data;
    std::vector<std::string> lines;
};

} // namespace

// A last line without an ending still counts, a final ending adds no empty line, and a lone CR is
// dropped only at the very end of the data.
TEST(LineReader, Next_SplitsCrLfAndLfEndings)
{
    using namespace std::string_view_literals;
    const LinesCase cases[] = {
        {"", {}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\n", {"a\r"}}, // only one CR belongs to the ending
        {"a\rb\n", {"a\rb"}}, // a lone CR is part of the line
        {"last\r", {"last"}},
        {"x\0y\n"sv, {std::string("x\0y", 3)}},
    };
    for (const LinesCase &c : cases) {
        SCOPED_TRACE(std::string(c.data));
        EXPECT_EQ(linesOf(c.data), c.lines);
    }
}

TEST(LineReader, Position_CountsConsumedBytes)
{
    platform::LineReader reader("ab\r\ncd\n");
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    // The position includes the ending: "ab\r\n" is 4 bytes.
    EXPECT_EQ(reader.position(), 4u);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "cd");
    EXPECT_FALSE(reader.next(line));
    // A failed next also leaves line empty.
    EXPECT_TRUE(line.empty());
}

TEST(LineWriter, WriteLine_EndsEveryLineWithCrLf)
{
    platform::LineWriter writer;
    writer.writeLine("#!DST");
    writer.writeLine("");
    // write adds no ending, so "raw" runs into the next line's text.
    writer.write("raw");
    writer.writeLine("!Name");
    EXPECT_EQ(writer.text(), "#!DST\r\n\r\nraw!Name\r\n");
    // take returns the same text that text() showed.
    EXPECT_EQ(writer.take(), "#!DST\r\n\r\nraw!Name\r\n");
}
