// Values of DST/GCD numeric sections: which body lines hold values, how their pieces convert,
// and the number formats the writers use. Locale-free throughout.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A value line holds only digits, white space (blank, tab, CR, VT, FF), "+", "-" and ".".
constexpr bool isGcdValueChar(char c)
{
    return (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' ||
           c == '+' || c == '-' || c == '.';
}

// True when every character is a value character. Any other byte (a letter, a comma, an
// exponent, a byte of 128 or more) makes the whole line be dropped. Readers skip zero-length
// lines before asking; a line of blanks is a value line that holds no value.
bool isGcdValueLine(std::string_view line);

// A value line as stored: every tab turned into a blank.
void blankGcdTabs(std::string &line);
std::string gcdStoredValueLine(std::string_view line);

// One piece as the C library's strtod reads it: the longest leading decimal number with optional
// sign, fraction and exponent, 0 when there is none ("1-2" gives 1, "-" gives 0).
double parseGcdNumber(std::string_view piece);

// Single precision as the sections keep values. Values past the float range become the largest
// float of their sign (never an infinity that no writer could write back), NaN becomes 0.
float gcdValueToFloat(double value);

// gcdValueToFloat(parseGcdNumber(piece)), the value a section keeps of a piece, computed
// directly for the plain decimals that value lines hold.
float gcdPieceValue(std::string_view piece);

struct GcdLineValues
{
    std::size_t count = 0;      // values appended
    bool firstHasPoint = false; // the first piece contains "." (the real-data flag)
};

// Splits a value line at blanks (tabs count as blanks; runs collapse, empty pieces dropped) and
// appends each piece's value to stream, in order.
GcdLineValues appendGcdValues(std::string_view valueLine, std::vector<float> &stream);
// isGcdValueLine and appendGcdValues in one pass over a body line: false, with stream as it
// was, when the line is no value line.
bool appendGcdValueLine(std::string_view line, std::vector<float> &stream, GcdLineValues &values);
// The same pieces counted, for a reader that keeps the value lines as text only.
GcdLineValues countGcdValues(std::string_view valueLine);

// Writers' number formats.
enum class GcdRowStyle {
    BlankAfterEach, // "%.Nf " per value: the editor (8 decimals) and the averaging
    BlankBetween,   // "%.Nf" joined by single blanks, none at the end: the converter (3)
};

// "%.Nf" in the C locale. A non-finite value is written as the nearest finite float (NaN as 0),
// so the line stays a value line when it is read back and no row is lost.
std::string formatGcdValue(double value, int decimals);
void appendGcdRow(std::string &line, std::span<const float> values, int decimals,
                  GcdRowStyle style);
std::string formatGcdRow(std::span<const float> values, int decimals, GcdRowStyle style);

// The averaging's value format: "%%.%df " filled with its decimals (0 to 8), e.g. "%.3f ".
std::string gcdAverageValueFormat(int decimals);

} // namespace common
