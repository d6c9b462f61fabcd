// Values of DST/GCD numeric sections: value lines, conversion, writers' formats.
#include "common/GcdValues.h"

#include "common/GcdKeywords.h"
#include "platform/base/NumberText.h"

#include <array>
#include <cmath>
#include <limits>

namespace common {

namespace {

constexpr bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// White space other than blank and tab that may trim a piece (CR, VT, FF).
constexpr bool isOtherSpace(char c)
{
    return c == '\r' || c == '\v' || c == '\f';
}

// isGcdValueChar for every byte, looked up once per character of every body line.
constexpr auto valueCharTable = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = isGcdValueChar(static_cast<char>(c));
    return table;
}();

double finiteOrNearest(double value)
{
    if (std::isnan(value))
        return 0.0;
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return largest;
    if (value < -largest)
        return -largest;
    return value;
}

} // namespace

bool isGcdValueLine(std::string_view line)
{
    for (const char c : line) {
        if (!valueCharTable[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

void blankGcdTabs(std::string &line)
{
    for (char &c : line) {
        if (c == '\t')
            c = ' ';
    }
}

std::string gcdStoredValueLine(std::string_view line)
{
    std::string stored(line);
    blankGcdTabs(stored);
    return stored;
}

double parseGcdNumber(std::string_view piece)
{
    return platform::parseDouble(piece);
}

float gcdValueToFloat(double value)
{
    return static_cast<float>(finiteOrNearest(value));
}

GcdLineValues appendGcdValues(std::string_view valueLine, std::vector<float> &stream)
{
    GcdLineValues result;
    const char *p = valueLine.data();
    const char *const end = p + valueLine.size();
    while (p < end) {
        while (p < end && isBlankOrTab(*p))
            ++p;
        const char *pieceEnd = p;
        while (pieceEnd < end && !isBlankOrTab(*pieceEnd))
            ++pieceEnd;
        const char *first = p;
        const char *last = pieceEnd;
        while (first < last && isOtherSpace(*first))
            ++first;
        while (last > first && isOtherSpace(last[-1]))
            --last;
        if (first < last) {
            const std::string_view piece(first, static_cast<std::size_t>(last - first));
            if (result.count == 0)
                result.firstHasPoint = piece.find('.') != std::string_view::npos;
            stream.push_back(gcdValueToFloat(parseGcdNumber(piece)));
            ++result.count;
        }
        p = pieceEnd;
    }
    return result;
}

std::string formatGcdValue(double value, int decimals)
{
    return platform::formatFixed(finiteOrNearest(value), decimals);
}

void appendGcdRow(std::string &line, std::span<const float> values, int decimals, GcdRowStyle style)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (style == GcdRowStyle::BlankBetween && i > 0)
            line.push_back(' ');
        line.append(formatGcdValue(values[i], decimals));
        if (style == GcdRowStyle::BlankAfterEach)
            line.push_back(' ');
    }
}

std::string formatGcdRow(std::span<const float> values, int decimals, GcdRowStyle style)
{
    std::string line;
    appendGcdRow(line, values, decimals, style);
    return line;
}

std::string gcdAverageValueFormat(int decimals)
{
    return platform::formatv(GcdKeyword::averageValueFormatFormat, decimals);
}

} // namespace common
