// Values of DST/GCD numeric sections: value lines, conversion, writers' formats.
#include "common/GcdValues.h"

#include "common/GcdKeywords.h"
#include "platform/base/NumberText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

// Eight ASCII digits at p, as one number (the classic SWAR conversion); all eight must be digits.
bool eightDigits(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return ((v & 0xf0f0f0f0f0f0f0f0u) | (((v + 0x0606060606060606u) & 0xf0f0f0f0f0f0f0f0u) >> 4)) ==
           0x3333333333333333u;
}

std::uint64_t eightDigitValue(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v); // little-endian: the first digit in the lowest byte
    v -= 0x3030303030303030u;
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000ff000000ffu) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000ff000000ffu) * (1 + (10000ull << 32)))) >>
        32;
    return v;
}

// [sign] digits [. digits] at p, p moved past them. With at most 19 digits their integer is exact
// in 64 bits; with at most 2^53 as that integer and at most 22 decimals, the integer and the
// power of ten are both exact doubles, so one division rounds as a correctly rounded
// conversion of the whole decimal does: the same double as parseGcdNumber gives. False for
// anything else (no digit, more digits), which the general conversion takes.
bool plainDecimal(const char *&p, const char *end, float &value)
{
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
        if constexpr (std::endian::native == std::endian::little) {
            while (end - p >= 8 && eightDigits(p)) {
                digits = digits * 100000000u + eightDigitValue(p);
                p += 8;
            }
        }
        for (; p < end && isDigit(*p); ++p)
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        decimals = static_cast<std::size_t>(p - fraction);
        count += decimals;
    }
    constexpr std::uint64_t exactLimit = std::uint64_t(1) << 53;
    if (count == 0 || count > 19 || digits > exactLimit || decimals > 22)
        return false;
    const double magnitude = static_cast<double>(digits) / exactPowersOfTen[decimals];
    value = static_cast<float>(negative ? -magnitude : magnitude);
    return true;
}

// Classes of the bytes of a body line.
enum : unsigned char { notInValueLine, separator, otherSpace, pieceCharacter };

constexpr auto byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        classes[static_cast<std::size_t>(c)] = isBlankOrTab(ch)     ? separator
                                               : isOtherSpace(ch)   ? otherSpace
                                               : isGcdValueChar(ch) ? pieceCharacter
                                                                    : notInValueLine;
    }
    return classes;
}();

unsigned char classOf(char c)
{
    return byteClasses[static_cast<unsigned char>(c)];
}

} // namespace

float gcdPieceValue(std::string_view piece)
{
    const char *p = piece.data();
    const char *const end = p + piece.size();
    float value = 0.0f;
    // What follows the number is ignored, as the C library does, unless it is an exponent.
    if (plainDecimal(p, end, value) && !(p < end && (*p == 'e' || *p == 'E')))
        return value;
    return gcdValueToFloat(parseGcdNumber(piece));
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
    return forEachGcdPiece(
        valueLine, [&stream](std::string_view piece) { stream.push_back(gcdPieceValue(piece)); });
}

bool appendGcdValueLine(std::string_view line, std::vector<float> &stream, GcdLineValues &values)
{
    values = GcdLineValues();
    const std::size_t start = stream.size();
    const char *p = line.data();
    const char *const end = p + line.size();
    const auto refuse = [&] {
        // A character no value line holds: the line is dropped whole.
        stream.resize(start);
        values = GcdLineValues();
        return false;
    };
    while (p < end) {
        const unsigned char kind = classOf(*p);
        if (kind == separator) {
            ++p;
            continue;
        }
        if (kind == notInValueLine)
            return refuse();
        // A piece: up to the next blank or tab, trimmed of CR, VT and FF at both ends. Its
        // number is read as it is scanned; a piece that is no plain decimal is read again by
        // the general conversion.
        const char *first = p;
        while (first < end && classOf(*first) == otherSpace)
            ++first;
        const char *scan = first;
        float value = 0.0f;
        const bool plain = plainDecimal(scan, end, value);
        while (scan < end && classOf(*scan) >= otherSpace)
            ++scan;
        if (scan < end && classOf(*scan) == notInValueLine)
            return refuse();
        const char *last = scan;
        while (last > first && classOf(last[-1]) == otherSpace)
            --last;
        p = scan;
        if (first == last)
            continue;
        const std::string_view piece(first, static_cast<std::size_t>(last - first));
        if (values.count == 0)
            values.firstHasPoint = piece.find('.') != std::string_view::npos;
        stream.push_back(plain ? value : gcdValueToFloat(parseGcdNumber(piece)));
        ++values.count;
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
