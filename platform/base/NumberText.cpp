// printf formats and C number parsing in the C locale, built on std::to_chars/from_chars so the
// process locale (a decimal comma under Qt) never reaches a file.
#include "platform/base/NumberText.h"

#include "platform/base/AsciiText.h"
#include "platform/base/Convert.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace platform {

namespace {

// Widths and precisions past this are cut, so a format never asks for gigabytes.
constexpr int kMaxWidth = 4096;

// One conversion as parseSpec reads it; formatInteger, formatFloat and formatText only read it,
// and format makes a fresh Spec for each "%".
struct Spec
{
    bool left = false;  // -
    bool plus = false;  // +
    bool space = false; // ' '
    bool zero = false;  // 0
    bool alt = false;   // #
    int width = 0;
    int precision = -1; // -1: none given
    int lengthBits = 0; // 0: int; 8 hh, 16 h, 64 l ll z j t
    char conv = 0;
};

// Hands out the arguments in order and null once they run out; the as* helpers and formatText turn
// null into 0 or empty text, so more conversions than arguments never read past the list.
class ArgCursor
{
public:
    ArgCursor(const FormatArg *begin, const FormatArg *end) : m_it(begin), m_end(end) {}
    const FormatArg::Value *next()
    {
        if (m_it == m_end)
            return nullptr;
        return &(m_it++)->value();
    }

private:
    const FormatArg *m_it;
    const FormatArg *m_end;
};

// Converts any argument as a cast to long long would: an unsigned value is reinterpreted, a double
// goes through saturatingCast, and text or a missing argument gives 0.
long long asSigned(const FormatArg::Value *v)
{
    if (!v)
        return 0;
    if (const auto *s = std::get_if<long long>(v))
        return *s;
    if (const auto *u = std::get_if<unsigned long long>(v))
        return static_cast<long long>(*u);
    if (const auto *d = std::get_if<double>(v))
        return saturatingCast<long long>(*d);
    return 0;
}

// The unsigned value printf would see: a negative int reaches %u/%x/%o as an unsigned int
// (or narrower with h/hh), a negative long long as unsigned long long.
unsigned long long asUnsigned(const FormatArg::Value *v, int lengthBits)
{
    if (!v)
        return 0;
    if (const auto *u = std::get_if<unsigned long long>(v))
        return *u;
    const long long s = asSigned(v);
    if (s >= 0)
        return static_cast<unsigned long long>(s);
    const auto wide = static_cast<unsigned long long>(s);
    // Example: -1 under %x is 0xFFFFFFFFFFFFFFFF here; without a modifier the mask leaves
    // 0xFFFFFFFF, printed ffffffff, with h ffff, with l all sixteen f's. A value below INT_MIN
    // could never have been an int, so it keeps 64 bits.
    if (lengthBits == 64 || s < INT_MIN)
        return wide;
    if (lengthBits == 8)
        return wide & 0xFFu;
    if (lengthBits == 16)
        return wide & 0xFFFFu;
    return wide & 0xFFFFFFFFu;
}

// Integers convert as a cast would, rounding above 2^53; text and a missing argument give 0.0.
double asDouble(const FormatArg::Value *v)
{
    if (!v)
        return 0.0;
    if (const auto *d = std::get_if<double>(v))
        return *d;
    if (const auto *s = std::get_if<long long>(v))
        return static_cast<double>(*s);
    if (const auto *u = std::get_if<unsigned long long>(v))
        return static_cast<double>(*u);
    return 0.0;
}

void pad(std::string &out, std::size_t count, char c)
{
    out.append(count, c);
}

// Lays out sign/prefix, zero padding and digits within the width.
void emitNumber(std::string &out, const Spec &spec, std::string_view prefix,
                std::string_view digits, bool zeroPadAllowed)
{
    const std::size_t len = prefix.size() + digits.size();
    const std::size_t width = static_cast<std::size_t>(spec.width);
    const std::size_t fill = width > len ? width - len : 0;
    if (spec.left) {
        out.append(prefix);
        out.append(digits);
        pad(out, fill, ' ');
    } else if (spec.zero && zeroPadAllowed) {
        out.append(prefix);
        pad(out, fill, '0');
        out.append(digits);
    } else {
        pad(out, fill, ' ');
        out.append(prefix);
        out.append(digits);
    }
}

std::string unsignedDigits(unsigned long long value, int base, bool upper)
{
    // 72 bytes exceed the 64 digits base 2 would need, so to_chars cannot run out of room for the
    // bases 8, 10 and 16 used here.
    char buf[72];
    auto res = std::to_chars(buf, buf + sizeof buf, value, base);
    std::string digits(buf, res.ptr);
    if (upper) {
        for (char &c : digits)
            c = toUpperAscii(c);
    }
    return digits;
}

void formatInteger(std::string &out, const Spec &spec, const FormatArg::Value *arg)
{
    std::string_view prefix;
    std::string digits;
    int base = 10;
    if (spec.conv == 'd' || spec.conv == 'i') {
        const long long v = asSigned(arg);
        // The magnitude is taken in unsigned arithmetic, so LLONG_MIN gives 9223372036854775808
        // without signed overflow.
        const unsigned long long mag =
            v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        digits = unsignedDigits(mag, 10, false);
        if (v < 0)
            prefix = "-";
        else if (spec.plus)
            prefix = "+";
        else if (spec.space)
            prefix = " ";
    } else {
        base = spec.conv == 'o' ? 8 : (spec.conv == 'u' ? 10 : 16);
        const unsigned long long v = asUnsigned(arg, spec.lengthBits);
        digits = unsignedDigits(v, base, spec.conv == 'X');
        // As in printf, # adds 0x only to a nonzero hexadecimal value; the leading 0 for octal is
        // added after the precision.
        if (spec.alt && base == 16 && v != 0)
            prefix = spec.conv == 'X' ? "0X" : "0x";
    }
    if (spec.precision >= 0) {
        // Precision is a minimum digit count: %.5d of 42 gives "00042", and %.0d of 0 gives no
        // digits at all.
        if (spec.precision == 0 && digits == "0")
            digits.clear();
        const std::size_t p = static_cast<std::size_t>(spec.precision);
        if (digits.size() < p)
            digits.insert(0, p - digits.size(), '0');
    }
    // # makes the first octal digit a 0, adding one only when the precision did not: %#o of 8
    // gives "010", %#.0o of 0 gives "0".
    if (spec.alt && base == 8 && (digits.empty() || digits[0] != '0'))
        digits.insert(0, 1, '0');
    // A given precision turns off the 0 flag, as printf does.
    emitNumber(out, spec, prefix, digits, spec.precision < 0);
}

std::string toChars(double v, std::chars_format fmt, int precision)
{
    // The precision's digits after the point plus 400 leave room for the 309 integer digits of the
    // largest double in fixed form, so to_chars does not fail for want of space.
    std::string buf(static_cast<std::size_t>(precision) + 400, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    if (res.ec != std::errc())
        return "0";
    buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
    return buf;
}

// The decimal exponent printf's %e would show for v at the given precision.
int scientificExponent(const std::string &sci)
{
    // sci is to_chars scientific text such as "1.5e+03"; the part after the 'e' parses to 3.
    const std::size_t e = sci.find('e');
    if (e == std::string::npos)
        return 0;
    return static_cast<int>(parseLong(std::string_view(sci).substr(e + 1)));
}

// Drops zeros at the end of the fraction, and the point when nothing is left after it, keeping any
// exponent: "1.500e+03" becomes "1.5e+03", "2.000" becomes "2".
void stripTrailingZeros(std::string &digits)
{
    const std::size_t dot = digits.find('.');
    if (dot == std::string::npos)
        return;
    const std::size_t e = digits.find_first_of("eE");
    const std::size_t end = e == std::string::npos ? digits.size() : e;
    std::size_t cut = end;
    while (cut > dot + 1 && digits[cut - 1] == '0')
        --cut;
    if (cut == dot + 1)
        cut = dot;
    digits.erase(cut, end - cut);
}

std::string floatBody(double mag, const Spec &spec)
{
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    const char lower = toLowerAscii(spec.conv);
    std::string digits;
    if (lower == 'f') {
        digits = toChars(mag, std::chars_format::fixed, precision);
    } else if (lower == 'e') {
        digits = toChars(mag, std::chars_format::scientific, precision);
    } else {
        // %g takes the exponent X that %e with P-1 decimals shows after rounding: fixed with P-1-X
        // decimals when P > X >= -4, else scientific. For 1234.5 at P 6, "1.23450e+03" gives X 3,
        // so fixed with 2 decimals, "1234.50", stripped to "1234.5"; 999999.5 rounds to
        // "1.00000e+06", X 6, so it stays scientific as "1e+06".
        const int p = precision == 0 ? 1 : precision;
        const std::string sci = toChars(mag, std::chars_format::scientific, p - 1);
        const int x = scientificExponent(sci);
        if (p > x && x >= -4)
            digits = toChars(mag, std::chars_format::fixed, p - 1 - x);
        else
            digits = sci;
        if (!spec.alt)
            stripTrailingZeros(digits);
    }
    // # keeps the point even with no fraction digits, placed before any exponent: %#.0f of 3 gives
    // "3.", %#.0e gives "3.e+00".
    if (spec.alt && digits.find('.') == std::string::npos) {
        const std::size_t e = digits.find('e');
        digits.insert(e == std::string::npos ? digits.size() : e, 1, '.');
    }
    if (spec.conv == 'E' || spec.conv == 'G') {
        for (char &c : digits)
            c = toUpperAscii(c);
    }
    return digits;
}

void formatFloat(std::string &out, const Spec &spec, const FormatArg::Value *arg)
{
    const double v = asDouble(arg);
    std::string_view prefix;
    // signbit rather than v < 0, so -0.0 prints as "-0.000000" and a NaN with its sign bit set
    // prints as "-nan".
    if (std::signbit(v))
        prefix = "-";
    else if (spec.plus)
        prefix = "+";
    else if (spec.space)
        prefix = " ";
    const bool upper = spec.conv == 'F' || spec.conv == 'E' || spec.conv == 'G';
    if (std::isnan(v) || std::isinf(v)) {
        std::string body = std::isnan(v) ? "nan" : "inf";
        if (upper)
            body = std::isnan(v) ? "NAN" : "INF";
        // nan and inf never take zero padding: %05f of inf gives "  inf".
        emitNumber(out, spec, prefix, body, false);
        return;
    }
    // The body is built from the magnitude, so the sign sits in the prefix and zero padding goes
    // after it.
    emitNumber(out, spec, prefix, floatBody(std::fabs(v), spec), true);
}

void formatText(std::string &out, const Spec &spec, const FormatArg::Value *arg)
{
    std::string owned;
    std::string_view text;
    if (spec.conv == 'c') {
        // Any argument becomes one byte, through asUnsigned with 8 bits and then the char cast:
        // -191 and 65 both give 'A'.
        owned.assign(1, static_cast<char>(asUnsigned(arg, 8)));
        text = owned;
    } else if (!arg) {
        text = {};
    } else if (const auto *s = std::get_if<std::string_view>(arg)) {
        text = *s;
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
            text = text.substr(0, static_cast<std::size_t>(spec.precision));
    } else if (std::holds_alternative<double>(*arg)) {
        owned = formatGeneral(std::get<double>(*arg));
        text = owned;
    } else if (std::holds_alternative<unsigned long long>(*arg)) {
        owned = unsignedDigits(std::get<unsigned long long>(*arg), 10, false);
        text = owned;
    } else {
        owned = formatInt(std::get<long long>(*arg));
        text = owned;
    }
    const std::size_t width = static_cast<std::size_t>(spec.width);
    const std::size_t fill = width > text.size() ? width - text.size() : 0;
    if (!spec.left)
        pad(out, fill, ' ');
    out.append(text);
    if (spec.left)
        pad(out, fill, ' ');
}

// Reads digits or "*" for a width or precision; returns -1 when none are there.
int readCount(std::string_view fmt, std::size_t &i, ArgCursor &args, bool &fromArg)
{
    fromArg = false;
    if (i < fmt.size() && fmt[i] == '*') {
        ++i;
        fromArg = true;
        // A "*" takes the next argument, narrowed to int; parseSpec then caps it and handles a
        // negative value.
        return saturatingNarrow<int>(asSigned(args.next()));
    }
    if (i >= fmt.size() || !isDigit(fmt[i]))
        return -1;
    long long n = 0;
    while (i < fmt.size() && isDigit(fmt[i])) {
        n = n * 10 + (fmt[i] - '0');
        // Long digit runs are still consumed, but the value stops at 4096, so n cannot overflow.
        if (n > kMaxWidth)
            n = kMaxWidth;
        ++i;
    }
    return static_cast<int>(n);
}

// Parses one conversion after its "%"; false when the conversion is cut off.
bool parseSpec(std::string_view fmt, std::size_t &i, ArgCursor &args, Spec &spec)
{
    for (; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (c == '-')
            spec.left = true;
        else if (c == '+')
            spec.plus = true;
        else if (c == ' ')
            spec.space = true;
        else if (c == '0')
            spec.zero = true;
        else if (c == '#')
            spec.alt = true;
        else
            break;
    }
    bool fromArg = false;
    const int width = readCount(fmt, i, args, fromArg);
    // A negative "*" width means left-justify with its magnitude, as in printf; INT_MIN is treated
    // apart because negating it would overflow.
    if (width < 0 && fromArg) {
        spec.left = true;
        spec.width = width == INT_MIN ? kMaxWidth : std::min(-width, kMaxWidth);
    } else {
        spec.width = std::min(std::max(width, 0), kMaxWidth);
    }
    if (i < fmt.size() && fmt[i] == '.') {
        ++i;
        const int precision = readCount(fmt, i, args, fromArg);
        // "." alone means precision 0; a negative "*" precision means none was given.
        spec.precision = precision < 0 ? (fromArg ? -1 : 0) : std::min(precision, kMaxWidth);
    }
    while (i < fmt.size()) {
        const char c = fmt[i];
        // A second h turns h into hh and a third turns it back to h; any of l ll z j t L q means
        // 64 bits.
        if (c == 'h')
            spec.lengthBits = spec.lengthBits == 16 ? 8 : 16;
        else if (c == 'l' || c == 'z' || c == 'j' || c == 't' || c == 'L' || c == 'q')
            spec.lengthBits = 64;
        else
            break;
        ++i;
    }
    // A format ending mid-conversion, as "abc%5", reaches here; format then copies "%5" as
    // written.
    if (i >= fmt.size())
        return false;
    spec.conv = fmt[i++];
    return true;
}

} // namespace

std::string format(std::string_view fmt, std::initializer_list<FormatArg> argList)
{
    std::string out;
    ArgCursor args(argList.begin(), argList.end());
    std::size_t i = 0;
    while (i < fmt.size()) {
        const std::size_t pct = fmt.find('%', i);
        if (pct == std::string_view::npos) {
            out.append(fmt.substr(i));
            break;
        }
        out.append(fmt.substr(i, pct - i));
        i = pct + 1;
        Spec spec;
        if (!parseSpec(fmt, i, args, spec)) {
            // A cut-off conversion is copied from its "%" to the end of fmt, which ends the
            // output.
            out.append(fmt.substr(pct));
            break;
        }
        switch (spec.conv) {
        case '%':
            out.push_back('%');
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            formatInteger(out, spec, args.next());
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            formatFloat(out, spec, args.next());
            break;
        case 'c':
        case 's':
            formatText(out, spec, args.next());
            break;
        default:
            // Not a conversion this formatter knows (%n, %p, %a...): kept as written, and no
            // argument is taken, so nothing is ever written through an argument.
            out.append(fmt.substr(pct, i - pct));
            break;
        }
    }
    return out;
}

std::string formatInt(long long value)
{
    // %d shows the whole long long, since format ignores length modifiers for %d.
    return format("%d", {FormatArg(value)});
}

std::string formatFixed(double value, int decimals)
{
    // decimals reaches the precision through "*": a negative count means none, so 6 decimals, and
    // counts above 4096 are cut to 4096.
    return format("%.*f", {FormatArg(decimals), FormatArg(value)});
}

std::string formatGeneral(double value, int precision)
{
    return format("%.*g", {FormatArg(precision), FormatArg(value)});
}

namespace {

// Matches "inf", "infinity" or "nan" (with an optional "(chars)") at text[i]; returns the
// length matched, 0 for none.
std::size_t matchSpecial(std::string_view text, std::size_t i, bool &isNan)
{
    const std::string_view rest = text.substr(i);
    // "infinity" is tried before "inf" so the longer word is taken whole.
    if (startsWithNoCase(rest, "infinity")) {
        isNan = false;
        return 8;
    }
    if (startsWithNoCase(rest, "inf")) {
        isNan = false;
        return 3;
    }
    if (!startsWithNoCase(rest, "nan"))
        return 0;
    isNan = true;
    std::size_t n = 3;
    // "nan(chars)" counts only when closed by ")": "nan(abc)" takes 8 characters, "nan(abc" only
    // 3.
    if (n < rest.size() && rest[n] == '(') {
        std::size_t j = n + 1;
        while (j < rest.size() && (isDigit(rest[j]) || rest[j] == '_' ||
                                   (toLowerAscii(rest[j]) >= 'a' && toLowerAscii(rest[j]) <= 'z')))
            ++j;
        if (j < rest.size() && rest[j] == ')')
            n = j + 1;
    }
    return n;
}

// Decimal exponent of the first significant digit (1.0 -> 0, 12 -> 1, 0.05 -> -2) of the
// digits text "ddd.ddd" with its parsed exponent; used only to tell overflow from underflow.
long long leadingExponent(std::string_view mantissa, long long exponent)
{
    const std::size_t dot = mantissa.find('.');
    const std::size_t intLen = dot == std::string_view::npos ? mantissa.size() : dot;
    long long pos = 0; // position of the first nonzero digit relative to the point
    bool found = false;
    for (std::size_t k = 0; k < mantissa.size() && !found; ++k) {
        if (mantissa[k] == '.')
            continue;
        if (mantissa[k] != '0') {
            found = true;
            // For "0.05": intLen is 1 and the first nonzero digit is at k 3, past the point, so
            // pos is -(3-1) = -2.
            pos = k < intLen ? static_cast<long long>(intLen - k - 1)
                             : -static_cast<long long>(k - intLen);
        }
    }
    if (!found)
        return LLONG_MIN;
    return pos + exponent;
}

// The end of the decimal digits with one "." starting at i (i itself when there is no digit).
std::size_t scanMantissa(std::string_view text, std::size_t i)
{
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    }
    // A "." alone has no digits and is no number; "5." and ".5" both are.
    return digits == 0 ? start : i;
}

// An exponent "e[+-]digits" at i: its end and value (capped far past any double's range), or
// i itself when the letter is not followed by digits.
std::size_t scanExponent(std::string_view text, std::size_t i, long long &exponent)
{
    exponent = 0;
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E'))
        return i;
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    // An "e" without digits, as in "2e" or "2e+", is left out and the number ends before it.
    if (j >= text.size() || !isDigit(text[j]))
        return i;
    for (; j < text.size() && isDigit(text[j]); ++j) {
        // Digits past the cap are still consumed but no longer added, so a huge exponent cannot
        // overflow; from_chars still sees them all and reports the range.
        if (exponent < 100000000)
            exponent = exponent * 10 + (text[j] - '0');
    }
    if (negative)
        exponent = -exponent;
    return j;
}

} // namespace

double parseDouble(std::string_view text, std::size_t *consumed)
{
    if (consumed)
        *consumed = 0;
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool isNan = false;
    // After the sign, inf and nan are matched before digits; "-nan" gives a NaN with its sign bit
    // set.
    if (const std::size_t n = matchSpecial(text, i, isNan)) {
        if (consumed)
            *consumed = i + n;
        const double v = isNan ? std::numeric_limits<double>::quiet_NaN()
                               : std::numeric_limits<double>::infinity();
        return negative ? -v : v;
    }
    const std::size_t start = i;
    const std::size_t mantissaEnd = scanMantissa(text, start);
    // Nothing numeric: consumed stays 0 and the result is 0, even after spaces or a sign.
    if (mantissaEnd == start)
        return 0.0;
    long long exponent = 0;
    const std::size_t end = scanExponent(text, mantissaEnd, exponent);
    if (consumed)
        *consumed = end;
    double value = 0.0;
    // from_chars sees only the scanned digits and exponent, never the sign, since it accepts no
    // "+"; general accepts both fixed and exponent forms.
    const auto res =
        std::from_chars(text.data() + start, text.data() + end, value, std::chars_format::general);
    // Out of range is overflow or underflow, told apart by the leading exponent: "1e400" has 400
    // and gives HUGE_VAL, "0.001e-400" has -403 and gives 0. value is set here because from_chars
    // leaves it untouched on this error.
    if (res.ec == std::errc::result_out_of_range) {
        const long long lead = leadingExponent(text.substr(start, mantissaEnd - start), exponent);
        value = lead > 0 ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

long long parseLong(std::string_view text, std::size_t *consumed)
{
    if (consumed)
        *consumed = 0;
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i]))
        return 0;
    // Accumulates the magnitude negatively, so LLONG_MIN fits.
    long long value = 0;
    bool overflow = false;
    while (i < text.size() && isDigit(text[i])) {
        const int d = text[i] - '0';
        if (!overflow) {
            // Stops adding once another digit would pass LLONG_MIN, yet keeps consuming digits so
            // consumed covers the whole run.
            if (value < (LLONG_MIN + d) / 10)
                overflow = true;
            else
                value = value * 10 - d;
        }
        ++i;
    }
    if (consumed)
        *consumed = i;
    if (overflow)
        return negative ? LLONG_MIN : LLONG_MAX;
    // A magnitude of exactly 9223372036854775808 without a minus sign lands on LLONG_MIN and
    // saturates to LLONG_MAX.
    if (!negative)
        return value == LLONG_MIN ? LLONG_MAX : -value;
    return value;
}

int atoi(std::string_view text)
{
    return saturatingNarrow<int>(parseLong(text));
}

} // namespace platform
