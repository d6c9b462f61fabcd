// Decimal-only number conversions of Strideko.
#include "strideko/SKNumbers.h"

#include "platform/base/NumberText.h"

#include <cmath>
#include <limits>

namespace strideko {

// Skips leading white space (a blank or tab through CR) and one sign, then requires a digit or
// "."; otherwise it gives 0. For example, "inf" and "abc" give 0. Only after these checks does
// parseDouble read the whole text.
double DecimalAtof(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
        return 0.0;
    // The package's conversion knows no hexadecimal form: "0x1A" is the number 0.
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return 0.0;
    return platform::parseDouble(text);
}

// NaN becomes 0. Values beyond the float range become plus or minus the largest float, so 1e300
// gives the float maximum.
float ClampToFloat(double value)
{
    if (std::isnan(value))
        return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

float DecimalAtofFloat(std::string_view text)
{
    return ClampToFloat(DecimalAtof(text));
}

int LeadingInt(std::string_view text)
{
    return platform::atoi(text);
}

} // namespace strideko
