// Numbers as text, identical whatever the process locale is: the printf formats the files use
// ("%d", "%.3f", "%.8f", "%g", "%02d", ...) and the C parsing rules of atoi, atof and strtod.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One argument of format(): integers, floating point and text.
class FormatArg
{
public:
    FormatArg(int v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long long v) : m_value(v) {}
    FormatArg(unsigned v) : m_value(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long v) : m_value(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long long v) : m_value(v) {}
    FormatArg(float v) : m_value(static_cast<double>(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(char v) : m_value(static_cast<long long>(v)) {}
    FormatArg(const char *v) : m_value(std::string_view(v ? v : "(null)")) {}
    FormatArg(std::string_view v) : m_value(v) {}
    FormatArg(const std::string &v) : m_value(std::string_view(v)) {}

    using Value = std::variant<long long, unsigned long long, double, std::string_view>;
    const Value &value() const { return m_value; }

private:
    Value m_value;
};

// printf in the C locale: flags - + space 0 #, width and precision (also *), length modifiers
// (h hh l ll z j t are accepted), conversions d i u x X o c s f F e E g G %.
// %d and %i show the whole value whatever the modifier. A negative number given to u x X o
// shows as printf's caller's cast would: to unsigned int without a modifier (ffffffff for -1),
// to 16 or 8 bits with h or hh, to 64 bits with l, ll, z, j or t (or when it does not fit in
// an int). Any other argument of the wrong kind is converted as a cast would (a double to %d is
// truncated, saturated); a missing argument formats as 0 or an empty text; other conversions
// (%n, %p, %a) are copied as written and take no argument. Widths and precisions stop at 4096.
// Never throws, never reads out of bounds. %#g keeps its zeros as C says ("1.00000e+06" for
// 999999.5, where glibc 2.36 gives "1.e+06").
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);

template <typename... Args> std::string formatv(std::string_view fmt, const Args &...args)
{
    return format(fmt, {FormatArg(args)...});
}

// Shorthands for the formats the files use.
std::string formatInt(long long value);                     // "%d"
std::string formatFixed(double value, int decimals);        // "%.Nf"
std::string formatGeneral(double value, int precision = 6); // "%g" / "%.Ng"

// strtod in the C locale: leading white space, an optional sign, digits with one ".", an
// optional exponent, "inf", "infinity" and "nan" without regard to case; stops at the first
// character that does not fit. consumed gets the characters used (0 when nothing was a number,
// and the result is then 0). Overflow gives +-HUGE_VAL, as strtod does.
double parseDouble(std::string_view text, std::size_t *consumed = nullptr);
// strtol in the C locale, base 10 (leading white space, sign, digits); saturates at the bounds.
long long parseLong(std::string_view text, std::size_t *consumed = nullptr);

inline double atof(std::string_view text)
{
    return parseDouble(text);
}
// atoi: as strtol, then saturated to int.
int atoi(std::string_view text);

} // namespace platform
