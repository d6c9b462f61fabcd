// Builds DST/GCD file text for tests: a header line, text and numeric sections, and any raw
// line, ending lines with CR LF (as the writers do) or LF. Numbers are written in the C locale.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class GcdBuilder
{
public:
    // The header line comes first; an empty header writes none (for files that are not DST/GCD).
    explicit GcdBuilder(std::string_view header = "#!DST-2.0 test file");

    // Line end of every line that follows ("\r\n" unless changed; "\n" for LF files).
    GcdBuilder &lineEnd(std::string_view ending);
    // Any line exactly as given (a title, a blank line, an odd line).
    GcdBuilder &line(std::string_view text);
    // "$name" and the lines.
    GcdBuilder &text(std::string_view name, std::initializer_list<std::string_view> lines);
    // A title line as given (e.g. "!KneeAngles-3 2"), then one line per row, each value as "%.Nf"
    // joined by single blanks; trailingBlank writes "%.Nf " per value as the editor does.
    GcdBuilder &numeric(std::string_view title, const std::vector<std::vector<double>> &rows,
                        int decimals = 3, bool trailingBlank = false);
    // A title line, then count rows of valuesPerRow values (row r, column c holds r + c / 1000).
    GcdBuilder &ramp(std::string_view title, int count, int valuesPerRow, int decimals = 3);
    // The text without a line end after the last line (a file that is cut off).
    GcdBuilder &withoutFinalLineEnd();

    std::string str() const;

private:
    std::string m_text;
    std::string m_ending = "\r\n";
    bool m_dropFinalEnd = false;
    std::size_t m_lastEndSize = 0;
};

// The files several readers' tests read alike.
// The worked example of the format: a header, a blank line, a reference list, a single value and
// an averaged curve of two rows, every line ended as given.
std::string gcdWorkedExample(std::string_view ending = "\r\n");
// "!Long" with count rows of one value, then a text section: a file of many lines (for the
// progress polls and for Cancel).
std::string gcdValueLines(int count);
// "!Mixed" and lines that are no value lines (words, a decimal comma, an exponent, a tab, blanks,
// an empty line, dashes), every line ended as given; more lines may follow.
GcdBuilder gcdNoValueLines(std::string_view ending = "\r\n");
// Title lines of every form the grammar knows, a few with a body; more lines may follow.
GcdBuilder gcdTitleForms();
// Named files every reader reads as the viewer does: the title forms and a wide section, bodies
// of every form (a three-value section with its rows split and joined), a file with no values
// and a header alone.
std::vector<std::pair<const char *, std::string>> gcdReadAlikeFiles();

} // namespace testing_support
