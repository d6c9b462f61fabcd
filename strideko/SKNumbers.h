// Numbers of spreadsheet cells, header values and mapping factors: the decimal-only text
// conversion of the spreadsheet package (no "inf", "nan" or hexadecimal forms), kept in floats.
#pragma once

#include <string_view>

namespace strideko {

// The longest leading decimal number (blanks, sign, digits, one ".", exponent); 0 when none.
double DecimalAtof(std::string_view text);
// As DecimalAtof, then held inside the range of a float (a float cast of a larger double is
// undefined).
float DecimalAtofFloat(std::string_view text);
float ClampToFloat(double value);
// The leading decimal integer (atoi), saturated at the bounds of int.
int LeadingInt(std::string_view text);

} // namespace strideko
