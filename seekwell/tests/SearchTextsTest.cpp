// The texts of the search window: sizes, list times, titles, filter lines and wizard appends.
#include "seekwell/SearchTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace seekwell;

namespace {

TEST(SearchTextsTest, FileSizes)
{
    // Sizes below 1024 stay in bytes. Larger sizes are divided down to the largest unit up to GB
    // and rounded rather than cut, so 1536 is 1.5 KB and shows "2 KB", and a terabyte shows "1024
    // GB".
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0"},
        {1023, "1023"},
        {1024, "1 KB"},
        {1536, "2 KB"},
        {1048576, "1 MB"},
        {1073741824, "1 GB"},
        {5368709120, "5 GB"},       // past 32 bits
        {1099511627776, "1024 GB"}, // no unit beyond GB
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(FormatFileSize(size), text) << size;
}

TEST(SearchTextsTest, ListTimes_AreEnglishWhateverTheLocale)
{
    // Setting TZ to UTC and calling tzset fixes the local-time conversion, so the expected strings
    // hold on any machine; month names stay English.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FormatListTime(795184889), "14-Mar-95 12:41:29");
    EXPECT_EQ(FormatListTime(0), "01-Jan-70 00:00:00");
}

TEST(SearchTextsTest, TitleFromTheFirstLine)
{
    // A first line of ';' followed by 99 characters keeps only the first 63 of them.
    const std::string hundred = ";" + std::string(99, 'x');
    // Only a first line that starts with ';' gives a title, trimmed of blanks. An empty or blank
    // title, or a comment on a later line, falls back to the default passed in.
    const std::pair<std::string, std::string> cases[] = {
        {";Hip markers\r\nEVENTS, 1\r\n", "Hip markers"},
        {";  Force files  \r\n", "Force files"},
        {";", "Search1"},
        {";   \r\nGROUP, A, 1\r\n", "Search1"},
        {"EVENTS, 1\r\n;later\r\n", "Search1"},
        {"", "Search1"},
        {hundred, std::string(63, 'x')},
        {";LF only\nx", "LF only"},
    };
    for (const auto &[filter, title] : cases)
        EXPECT_EQ(FilterTitle(filter, "Search1"), title) << filter;
}

TEST(SearchTextsTest, FilterLines_KeepEmptyOnes_AndCutLongOnes)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> lines;
    };
    // Each line end, LF or CRLF, starts a new line. So a trailing end yields a last empty line,
    // empty text yields one empty line, and a longer line is cut to 1024 characters.
    const Case cases[] = {
        {"EVENTS, 1\r\n\r\nGROUP, A, 1", {"EVENTS, 1", "", "GROUP, A, 1"}},
        {"A\nB\n", {"A", "B", ""}},
        {"", {""}},
        {std::string(1500, 'p'), {std::string(1024, 'p')}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> lines;
        ReadFilterLines(c.text, lines);
        EXPECT_EQ(lines, c.lines) << c.text.substr(0, 40);
    }
}

TEST(SearchTextsTest, WizardLine_AlwaysOnALineOfItsOwn)
{
    // A line end is added before the new line only when the text does not already end with one,
    // and an existing LF is kept as it is. The appended line always ends with CRLF.
    const std::pair<std::string, std::string> cases[] = {
        {"", "GROUP, X , 1\r\n"},
        {"EVENTS , 1\r\n", "EVENTS , 1\r\nGROUP, X , 1\r\n"},
        {"EVENTS , 1", "EVENTS , 1\r\nGROUP, X , 1\r\n"},
        {"EVENTS , 1\n", "EVENTS , 1\nGROUP, X , 1\r\n"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(AppendFilterLine(text, "GROUP, X , 1"), expected) << text;
}

} // namespace
