// Builds DST/GCD file text for tests.
#include "testing/GcdBuilder.h"

#include "platform/base/NumberText.h"

namespace testing_support {

GcdBuilder::GcdBuilder(std::string_view header)
{
    // An empty header adds no line; a header is written with the builder's starting ending, since
    // lineEnd can only be called after construction.
    if (!header.empty())
        line(header);
}

GcdBuilder &GcdBuilder::lineEnd(std::string_view ending)
{
    // Only lines added later use the new ending; text already built keeps the old one.
    m_ending = std::string(ending);
    return *this;
}

GcdBuilder &GcdBuilder::line(std::string_view text)
{
    m_text.append(text);
    m_text.append(m_ending);
    // The last line's ending length is kept so that str drops exactly that ending, even if lineEnd
    // changed the ending afterwards.
    m_lastEndSize = m_ending.size();
    return *this;
}

GcdBuilder &GcdBuilder::text(std::string_view name, std::initializer_list<std::string_view> lines)
{
    // A text section starts with a "$" title line: text("After", {"x"}) gives "$After" and then
    // "x".
    std::string title(1, '$');
    title.append(name);
    line(title);
    for (const std::string_view body : lines)
        line(body);
    return *this;
}

GcdBuilder &GcdBuilder::numeric(std::string_view title,
                                const std::vector<std::vector<double>> &rows, int decimals,
                                bool trailingBlank)
{
    line(title);
    for (const std::vector<double> &row : rows) {
        std::string text;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Values are joined by one space, or with trailingBlank every value, the last
            // included, is followed by one, so each row ends in a space.
            if (i > 0 && !trailingBlank)
                text.push_back(' ');
            text.append(platform::formatFixed(row[i], decimals));
            if (trailingBlank)
                text.push_back(' ');
        }
        line(text);
    }
    return *this;
}

GcdBuilder &GcdBuilder::ramp(std::string_view title, int count, int valuesPerRow, int decimals)
{
    line(title);
    for (int r = 0; r < count; ++r) {
        std::string text;
        for (int c = 0; c < valuesPerRow; ++c) {
            if (c > 0)
                text.push_back(' ');
            // Row r, column c holds r + c/1000 before formatting, e.g. 2.003 at row 2, column 3.
            text.append(platform::formatFixed(r + c / 1000.0, decimals));
        }
        line(text);
    }
    return *this;
}

GcdBuilder &GcdBuilder::withoutFinalLineEnd()
{
    m_dropFinalEnd = true;
    return *this;
}

std::string GcdBuilder::str() const
{
    // The text comes back whole unless withoutFinalLineEnd was called, or when it is shorter than
    // the recorded ending.
    if (!m_dropFinalEnd || m_text.size() < m_lastEndSize)
        return m_text;
    return m_text.substr(0, m_text.size() - m_lastEndSize);
}

std::string gcdWorkedExample(std::string_view ending)
{
    return GcdBuilder("#!DST-2.0 example header")
        .lineEnd(ending)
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

std::string gcdValueLines(int count)
{
    GcdBuilder builder;
    builder.line("!Long");
    for (int i = 0; i < count; ++i)
        builder.line("1.0");
    // A "$After" section follows the count "1.0" lines under "!Long", so that block ends at a
    // later title rather than at the end of the text.
    return builder.text("After", {"x"}).str();
}

GcdBuilder gcdNoValueLines(std::string_view ending)
{
    GcdBuilder builder;
    builder.lineEnd(ending)
        .line("!Mixed")
        .line("1.0 abc")
        .line("1,5")
        .line("1.5e-3")
        .line("2\t3")
        .line("   ")
        .line("")
        .line("4-5 - .");
    // Returned as a builder so a test can add lines, or drop the final line end, before calling
    // str.
    return builder;
}

GcdBuilder gcdTitleForms()
{
    GcdBuilder builder;
    builder.line("!Name -3")
        .line("1 2 3")
        .line("!Name - 3")
        .line("!Name-3-2 5")
        .line("!Name 5 extra")
        .line("! Name")
        .line("!")
        .line("!Data-0")
        .line("4")
        .line("$My Notes")
        .line("text")
        .line("$Notes-1")
        .line("!Name 300");
    return builder;
}

// Bodies and JoinedBodies differ only in whether the values 4 5 6 7 sit on two lines or on one.
std::vector<std::pair<const char *, std::string>> gcdReadAlikeFiles()
{
    return {
        {"Titles", gcdTitleForms().line("!Wide-300-2").line("1 2").str()},
        {"Bodies", "  #!dst lf file\nskipped\n!A-3\n1\t2 3\n4.5e3\n1,5\n   \n4 5\n6 7\n!B\n-1-2\n"},
        {"JoinedBodies",
         "  #!dst lf file\nskipped\n!A-3\n1\t2 3\n4.5e3\n1,5\n   \n4 5 6 7\n!B\n-1-2\n"},
        {"NoValues", "#!DST\n!Empty\n\n$Empty\n"},
        {"HeaderOnly", "#!DST only\n"},
    };
}

} // namespace testing_support
