// The plain-decimal test and the float exchange.
#include "common/NumberHelpers.h"

#include <utility>

namespace common {

bool IsNumeric(std::string_view text)
{
    // A single leading sign is dropped before the checks, so "-" leaves an empty text and fails,
    // while "+-1" fails on its second sign inside the loop.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    bool point = false;
    for (const char c : text) {
        // The first "." only sets point; a second one returns false at once, so "1.2.3" is not
        // numeric.
        if (c == '.') {
            if (point)
                return false;
            point = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

void SwapFloats(float &a, float &b)
{
    std::swap(a, b);
}

} // namespace common
