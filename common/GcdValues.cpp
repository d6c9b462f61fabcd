// Values of DST/GCD numeric sections: value lines, conversion, writers' formats.
#include "common/GcdValues.h"

#include "common/GcdKeywords.h"
#include "platform/base/NumberText.h"

#include <array>
#include <cstdint>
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

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

float gcdPieceValue(std::string_view piece)
{
    // [sign] digits [. digits], the rest of the piece ignored as the C library does. With at
    // most 19 digits their integer is exact in 64 bits; with at most 2^53 as that integer and at
    // most 22 decimals, the integer and the power of ten are both exact doubles, so one division
    // rounds as a correctly rounded conversion of the whole decimal does: the same double as
    // parseGcdNumber gives. Everything else (no digit, more digits, an exponent, a special word)
    // takes the general conversion.
    const char *p = piece.data();
    const char *const end = p + piece.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    // Unsigned, so that more than 19 digits wrap (and are then not used) rather than overflow.
    std::uint64_t digits = 0;
    const char *const first = p;
    for (; p < end && isDigit(*p); ++p)
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    std::size_t count = static_cast<std::size_t>(p - first);
    std::size_t decimals = 0;
    if (p < end && *p == '.') {
        const char *const fraction = ++p;
        for (; p < end && isDigit(*p); ++p)
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        decimals = static_cast<std::size_t>(p - fraction);
        count += decimals;
    }
    constexpr std::uint64_t exactLimit = std::uint64_t(1) << 53;
    if (count == 0 || count > 19 || digits > exactLimit || decimals > 22 ||
        (p < end && (*p == 'e' || *p == 'E')))
        return gcdValueToFloat(parseGcdNumber(piece));
    const double magnitude = static_cast<double>(digits) / exactPowersOfTen[decimals];
    return static_cast<float>(negative ? -magnitude : magnitude);
}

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

namespace {

// Calls take(piece) for every piece of a value line, in order.
template <class Take> GcdLineValues forEachGcdPiece(std::string_view valueLine, Take &&take)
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
            take(piece);
            ++result.count;
        }
        p = pieceEnd;
    }
    return result;
}

} // namespace

GcdLineValues appendGcdValues(std::string_view valueLine, std::vector<float> &stream)
{
    return forEachGcdPiece(valueLine,
                           [&stream](std::string_view piece) { stream.push_back(gcdPieceValue(piece)); });
}

bool appendGcdValueLine(std::string_view line, std::vector<float> &stream, GcdLineValues &values)
{
    values = GcdLineValues();
    const std::size_t start = stream.size();
    const char *p = line.data();
    const char *const end = p + line.size();
    while (p < end) {
        if (isBlankOrTab(*p)) {
            ++p;
            continue;
        }
        const char *pieceEnd = p;
        while (pieceEnd < end && valueCharTable[static_cast<unsigned char>(*pieceEnd)] &&
               !isBlankOrTab(*pieceEnd))
            ++pieceEnd;
        if (pieceEnd < end && !isBlankOrTab(*pieceEnd)) {
            // A character no value line holds: the line is dropped whole.
            stream.resize(start);
            values = GcdLineValues();
            return false;
        }
        const char *first = p;
        const char *last = pieceEnd;
        while (first < last && isOtherSpace(*first))
            ++first;
        while (last > first && isOtherSpace(last[-1]))
            --last;
        if (first < last) {
            const std::string_view piece(first, static_cast<std::size_t>(last - first));
            if (values.count == 0)
                values.firstHasPoint = piece.find('.') != std::string_view::npos;
            stream.push_back(gcdPieceValue(piece));
            ++values.count;
        }
        p = pieceEnd;
    }
    return true;
}

GcdLineValues countGcdValues(std::string_view valueLine)
{
    return forEachGcdPiece(valueLine, [](std::string_view) {});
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
