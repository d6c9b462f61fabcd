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
// (h l ll z are accepted and ignored), conversions d i u x X o c s f F e E g G %.
// An argument of the wrong kind is converted as printf's caller would have cast it; a missing
// argument formats as 0 or an empty text. Never throws, never reads out of bounds.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string formatv(std::string_view fmt, const Args &...args)
{
    return format(fmt, {FormatArg(args)...});
}

// Shorthands for the formats the files use.
std::string formatInt(long long value);                  // "%d"
std::string formatFixed(double value, int decimals);     // "%.Nf"
std::string formatGeneral(double value, int precision = 6); // "%g" / "%.Ng"

// strtod in the C locale: leading white space, an optional sign, digits with one ".", an
// optional exponent, "inf", "infinity" and "nan" without regard to case; stops at the first
// character that does not fit. consumed gets the characters used (0 when nothing was a number,
// and the result is then 0). Overflow gives +-HUGE_VAL, as strtod does.
double parseDouble(std::string_view text, std::size_t *consumed = nullptr);
// strtol in the C locale, base 10 (leading white space, sign, digits); saturates at the bounds.
long long parseLong(std::string_view text, std::size_t *consumed = nullptr);

inline double atof(std::string_view text) { return parseDouble(text); }
// atoi: as strtol, then saturated to int.
int atoi(std::string_view text);

} // namespace platform
