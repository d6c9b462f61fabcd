// The fixed texts of DST/GCD files: lead characters, the header mark, the header lines and number
// formats the programs write, and the section and side names they agree on.
#pragma once

#include <string_view>

namespace common::GcdKeyword {

// Column 1 of a title line: a numeric section or a text section.
inline constexpr char numericLead = '!';
inline constexpr char textLead = '$';
// Joins dimensions to a name in a numeric title ("!Name-3-2").
inline constexpr char dimensionMark = '-';
// Separates the files-in-average count from the name ("!Name-3 12").
inline constexpr char countSeparator = ' ';

// The first 5 characters of the header line, compared without regard to case.
inline constexpr std::string_view headerMark = "#!DST";

// Header lines written by the programs that create files rather than rewrite them.
inline constexpr std::string_view averageHeader = "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith";
inline constexpr std::string_view convertHeaderFormat = "#!DST-2.0 GCD KVQ STRIDEKO %s";

// Number formats of the writers: the editor and the averaging end every value with a blank, the
// converter joins its values with single blanks.
inline constexpr std::string_view editorValueFormat = "%.8f ";
inline constexpr int editorDecimals = 8;
inline constexpr std::string_view averageValueFormatFormat = "%%.%df ";
inline constexpr std::string_view convertValueFormat = "%.3f";
inline constexpr int convertDecimals = 3;

// The text section that lists the trials an averaged file was made from.
inline constexpr std::string_view referenceSection = "REFERENCE";

// Side of the body: words looked for in a lower-case title line, and the prefixes the converter
// puts before every section name it writes.
inline constexpr std::string_view leftWord = "left";
inline constexpr std::string_view rightWord = "right";
inline constexpr std::string_view leftPrefix = "Left";
inline constexpr std::string_view rightPrefix = "Right";

// The extension that marks a GCD file (compared without regard to case); ".dst" is the same
// format.
inline constexpr std::string_view gcdExtension = ".GCD";
inline constexpr std::string_view dstExtension = ".DST";

} // namespace common::GcdKeyword
