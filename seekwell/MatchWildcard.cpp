// Wildcard matching for filter data texts.
#include "seekwell/MatchWildcard.h"

namespace seekwell {

bool MatchWildcardSet(std::string_view pattern, std::size_t open, unsigned char ch,
                      std::size_t &end)
{
    std::size_t i = open + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == '!') {
        negate = true;
        ++i;
    }
    const std::size_t first = i;
    bool member = false;
    while (i < pattern.size() && (pattern[i] != ']' || i == first)) {
        const auto x = static_cast<unsigned char>(pattern[i]);
        // x-y is a range when the "-" is not followed by "]" and x < y; "-" as the set's first
        // character is an ordinary member, and so are both ends of a reversed range.
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']' &&
            x < static_cast<unsigned char>(pattern[i + 2])) {
            const auto y = static_cast<unsigned char>(pattern[i + 2]);
            member = member || (ch >= x && ch <= y);
            i += 3;
        } else {
            member = member || ch == x;
            ++i;
        }
    }
    if (i >= pattern.size()) { // no closing "]": the set holds nothing
        end = pattern.size();
        return false;
    }
    end = i + 1;
    return member != negate;
}

namespace {

// One pattern element that matches exactly one text byte, at pattern[p]; next gets the position
// after it.
bool matchOne(std::string_view pattern, std::size_t p, unsigned char ch, std::size_t &next)
{
    if (pattern[p] == '[')
        return MatchWildcardSet(pattern, p, ch, next);
    next = p + 1;
    return pattern[p] == '?' || static_cast<unsigned char>(pattern[p]) == ch;
}

} // namespace

// The star step backtracks over the text: at each "*" remember where it stood, and when a later
// element fails, let the last "*" take one more text byte and retry from just after it. A "*"
// that ends the pattern takes whatever rest of the text is left (so "L*" matches "LFHD").
int MatchWildcard(std::string_view pattern, std::string_view text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starP = std::string_view::npos; // pattern position just past the last "*"
    std::size_t starT = 0;                      // text position that "*" has taken up to
    while (t < text.size()) {
        std::size_t next = 0;
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() &&
                   matchOne(pattern, p, static_cast<unsigned char>(text[t]), next)) {
            p = next;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP;
            t = ++starT;
        } else {
            return 0;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size() ? 1 : 0;
}

} // namespace seekwell
