// The DST/GCD text grammar: header test, title lines read and written, section keys, values per
// row, and the text splitting all of it rests on. Bytes are kept as read; all character classes
// are ASCII, whatever the process locale is.
#pragma once

#include "platform/base/AsciiText.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class GcdSectionKind { Numeric, Text };

// Body side told by a title line: the numbers are those the averaging uses.
enum class GcdSide { Left = 0, Right = 1, None = 2 };

// White space as the C library's isspace knows it in the C locale: blank, tab, LF, VT, FF, CR.
constexpr bool isGcdSpace(char c)
{
    return platform::isCSpace(c);
}

std::string_view trimGcdSpace(std::string_view text);

// The text trimmed, cut at every one of the delimiter characters, each piece trimmed, empty
// pieces dropped. The pieces point into text. Returns their number; pieces is emptied first.
std::size_t splitGcdText(std::string_view text, std::string_view delimiters,
                         std::vector<std::string_view> &pieces);
std::vector<std::string_view> splitGcdText(std::string_view text, std::string_view delimiters);

// Case-insensitive comparison of names and titles (ASCII letters only).
bool gcdEqualNoCase(std::string_view a, std::string_view b);

// The header test: leading white space removed, at least 5 characters, the first 5 equal
// "#!DST" without regard to case.
bool isGcdHeaderLine(std::string_view line);

// A title line has "!" or "$" in column 1, no white space before it.
bool isGcdTitleLine(std::string_view line);
// The kind told by the lead character of a title line ("$" text, anything else numeric).
GcdSectionKind gcdTitleKind(std::string_view titleLine);

// Title steps, usable one by one for readers that keep them as their own members:
// The title trimmed, then every blank that stands directly before a "-" deleted (runs too).
std::string removeBlanksBeforeDash(std::string_view title);
// Two or more blank-separated pieces make a (prepared) title an averaged one.
bool isAveragedGcdTitle(std::string_view preparedTitle);
// Name part of an averaged title: exactly two blank-separated pieces give the first as the name
// part and the second's leading integer (modulo 256) as the count; one piece gives that piece;
// more leave the name part as it is. count is 0 in every case but two pieces.
void splitAverageCount(std::string &namePart, std::uint8_t &count);
// Numeric name part: cut at "-"; one piece keeps the whole name part as the name (so "Name-"
// keeps its dash), two or more give the first piece and the following as dimensions (each the
// piece's leading integer, kept in 16 bits); none gives an empty name.
void splitGcdDimensions(std::string_view namePart, std::string &name,
                        std::vector<std::uint16_t> &dims);

// A title as read or to be written.
struct GcdTitle
{
    GcdSectionKind kind = GcdSectionKind::Numeric;
    std::string name;
    std::vector<std::uint16_t> dims; // numeric sections only
    bool averaged = false;
    std::uint8_t filesAveraged = 0; // 0 for an ordinary section
};

// Reads a title line (lead character in column 1) by the whole title grammar.
GcdTitle parseGcdTitle(std::string_view titleLine);

// Written form: lead character, name, "-N" per dimension, and " N" for an averaged section
// (keyed on the averaged flag, so an average over 256 files still reads back as averaged).
std::string formatGcdTitle(const GcdTitle &title);
std::string formatGcdTitle(GcdSectionKind kind, std::string_view name,
                           std::span<const std::uint16_t> dims, bool averaged,
                           std::uint8_t filesAveraged);

// The key of a section: the letters "A" to "Z" of its name, in order.
std::string makeGcdKey(std::string_view name);

// Side by a title line: "left" in its lower-case form, else "right", else none.
GcdSide gcdSideOfTitle(std::string_view titleLine);

// D: the product of the dimensions (1 without dimensions or when it is not positive), doubled
// for an averaged section. Computed in 64 bits and saturated, so a hostile title cannot
// overflow it; readers compare it with gcdMaxValuesPerRow before allocating anything by it.
std::uint64_t gcdValuesPerRow(std::span<const std::uint16_t> dims, bool averaged);

// The most values per row a reader takes (a million columns, far beyond any gait variable): a
// title that asks for more is refused with gcdTooManyValuesText, before anything is allocated.
inline constexpr std::uint64_t gcdMaxValuesPerRow = std::uint64_t(1) << 20;
std::string gcdTooManyValuesText(std::string_view titleLine, std::uint64_t valuesPerRow);

} // namespace common
