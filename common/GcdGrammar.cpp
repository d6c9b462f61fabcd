// The DST/GCD text grammar: header test, titles, keys, values per row.
#include "common/GcdGrammar.h"

#include "common/GcdKeywords.h"
#include "platform/base/NumberText.h"

#include <limits>

namespace common {

namespace {

bool containsNoCase(std::string_view text, std::string_view lowerWord)
{
    // lowerWord must already be lower case, because only the text's characters are lowered before
    // comparing. Every start position is tried in turn, and an empty word is found in any text.
    if (lowerWord.size() > text.size())
        return false;
    for (std::size_t i = 0; i + lowerWord.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerWord.size() && platform::toLowerAscii(text[i + k]) == lowerWord[k])
            ++k;
        if (k == lowerWord.size())
            return true;
    }
    return false;
}

} // namespace

std::string_view trimGcdSpace(std::string_view text)
{
    return platform::trimSpace(text);
}

std::size_t splitGcdText(std::string_view text, std::string_view delimiters,
                         std::vector<std::string_view> &pieces)
{
    pieces.clear();
    // The whole text is trimmed, then each piece, and empty pieces are dropped, so "a,,b" split at
    // "," gives "a" and "b". The pieces view the caller's text, so they must not outlive it.
    text = trimGcdSpace(text);
    std::size_t start = 0;
    // The test start <= size lets the piece after the last delimiter be examined. After that
    // piece, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t stop = text.find_first_of(delimiters, start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view piece = trimGcdSpace(text.substr(start, stop - start));
        if (!piece.empty())
            pieces.push_back(piece);
        start = stop + 1;
    }
    return pieces.size();
}

std::vector<std::string_view> splitGcdText(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string_view> pieces;
    splitGcdText(text, delimiters, pieces);
    return pieces;
}

bool gcdEqualNoCase(std::string_view a, std::string_view b)
{
    return platform::equalNoCase(a, b);
}

bool isGcdHeaderLine(std::string_view line)
{
    std::size_t begin = 0;
    // Leading blanks are skipped, and the header mark is then compared without regard to case as a
    // prefix, so anything may follow it.
    while (begin < line.size() && isGcdSpace(line[begin]))
        ++begin;
    const std::string_view rest = line.substr(begin);
    return rest.size() >= GcdKeyword::headerMark.size() &&
           gcdEqualNoCase(rest.substr(0, GcdKeyword::headerMark.size()), GcdKeyword::headerMark);
}

bool isGcdTitleLine(std::string_view line)
{
    // Unlike the header line, a title must start in the first column, so a line with a leading
    // blank is no title.
    return !line.empty() && (line[0] == GcdKeyword::numericLead || line[0] == GcdKeyword::textLead);
}

GcdSectionKind gcdTitleKind(std::string_view titleLine)
{
    // Any line not led by the text mark counts as numeric, the empty line included.
    return (!titleLine.empty() && titleLine[0] == GcdKeyword::textLead) ? GcdSectionKind::Text
                                                                        : GcdSectionKind::Numeric;
}

std::string removeBlanksBeforeDash(std::string_view title)
{
    title = trimGcdSpace(title);
    std::string out;
    out.reserve(title.size());
    for (const char c : title) {
        if (c == GcdKeyword::dimensionMark) {
            // Only ' ' characters directly before a dimension mark are removed; other blanks
            // inside the title stay.
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        }
        out.push_back(c);
    }
    return out;
}

bool isAveragedGcdTitle(std::string_view preparedTitle)
{
    std::vector<std::string_view> pieces;
    // Once the blanks before dimension marks are gone, any blank left inside the title, such as
    // one in the name, makes it count as averaged.
    return splitGcdText(preparedTitle, " ", pieces) >= 2;
}

void splitAverageCount(std::string &namePart, std::uint8_t &count)
{
    count = 0;
    std::vector<std::string_view> pieces;
    const std::size_t n = splitGcdText(namePart, " ", pieces);
    // One piece gives the trimmed name with count 0, and two give the name and the count. With no
    // pieces, or three or more, namePart is left as it was and count stays 0.
    if (n == 1) {
        namePart = std::string(pieces[0]);
    } else if (n == 2) {
        // The count is kept in 8 bits: a count of 300 reads as 44.
        count = static_cast<std::uint8_t>(platform::atoi(pieces[1]));
        namePart = std::string(pieces[0]);
    }
}

void splitGcdDimensions(std::string_view namePart, std::string &name,
                        std::vector<std::uint16_t> &dims)
{
    dims.clear();
    std::vector<std::string_view> pieces;
    const std::size_t n = splitGcdText(namePart, "-", pieces);
    if (n == 0) {
        name.clear();
    } else if (n == 1) {
        // A single piece keeps namePart as given, so "Knee-", with nothing after the dash, stays
        // "Knee-" and has no dimensions.
        name = std::string(namePart);
    } else {
        name = std::string(pieces[0]);
        dims.reserve(n - 1);
        // Dimensions are kept in 16 bits, as a C cast of the piece's integer value would.
        for (std::size_t i = 1; i < n; ++i)
            dims.push_back(static_cast<std::uint16_t>(platform::atoi(pieces[i])));
    }
}

GcdTitle parseGcdTitle(std::string_view titleLine)
{
    GcdTitle title;
    title.kind = gcdTitleKind(titleLine);
    const std::string prepared = removeBlanksBeforeDash(titleLine);
    title.averaged = isAveragedGcdTitle(prepared);
    // prepared is trimmed, so substr(1) drops its first non-blank character, which is the lead
    // mark for a line that begins with one.
    std::string namePart = prepared.empty() ? std::string() : prepared.substr(1);
    if (title.averaged)
        splitAverageCount(namePart, title.filesAveraged);
    // Only numeric titles are split at dashes. A text title keeps its dashes in its name and has
    // no dimensions.
    if (title.kind == GcdSectionKind::Numeric)
        splitGcdDimensions(namePart, title.name, title.dims);
    else
        title.name = std::move(namePart);
    return title;
}

std::string formatGcdTitle(GcdSectionKind kind, std::string_view name,
                           std::span<const std::uint16_t> dims, bool averaged,
                           std::uint8_t filesAveraged)
{
    // The title is built as the lead mark, the name, a dimension mark before each dimension
    // (numeric sections only), then the count separator and count when averaged. A text section's
    // dims are ignored.
    std::string out(1,
                    kind == GcdSectionKind::Text ? GcdKeyword::textLead : GcdKeyword::numericLead);
    out.append(name);
    if (kind == GcdSectionKind::Numeric) {
        for (const std::uint16_t dim : dims) {
            out.push_back(GcdKeyword::dimensionMark);
            out.append(platform::formatInt(dim));
        }
    }
    if (averaged) {
        out.push_back(GcdKeyword::countSeparator);
        out.append(platform::formatInt(filesAveraged));
    }
    return out;
}

std::string formatGcdTitle(const GcdTitle &title)
{
    return formatGcdTitle(title.kind, title.name, title.dims, title.averaged, title.filesAveraged);
}

std::string makeGcdKey(std::string_view name)
{
    std::string key;
    // Only ASCII capital letters are kept, in order: "Hip Flex-Ext" gives "HFE", and a name
    // without capitals gives an empty key.
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z')
            key.push_back(c);
    }
    return key;
}

GcdSide gcdSideOfTitle(std::string_view titleLine)
{
    // The left word is tested first, so a title holding both words is Left. A match inside a
    // longer word counts too.
    if (containsNoCase(titleLine, GcdKeyword::leftWord))
        return GcdSide::Left;
    if (containsNoCase(titleLine, GcdKeyword::rightWord))
        return GcdSide::Right;
    return GcdSide::None;
}

std::uint64_t gcdValuesPerRow(std::span<const std::uint16_t> dims, bool averaged)
{
    constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t product = 1;
    for (const std::uint16_t dim : dims) {
        if (dim == 0) {
            product = 0;
            break;
        }
        // When a product would overflow, it saturates at the largest 64-bit value instead of
        // wrapping.
        product = (product > saturated / dim) ? saturated : product * dim;
    }
    // No dimensions, or any dimension of 0, counts as one value, so {3, 0} gives 1. Averaging
    // doubles the count for the deviations, so {3, 4} averaged gives 24.
    if (dims.empty() || product == 0)
        product = 1;
    if (averaged)
        product = (product > saturated / 2) ? saturated : product * 2;
    return product;
}

std::string gcdTooManyValuesText(std::string_view titleLine, std::uint64_t valuesPerRow)
{
    return platform::formatv("The section %s asks for %llu values per row, more than the %llu "
                             "that can be read",
                             titleLine, static_cast<unsigned long long>(valuesPerRow),
                             static_cast<unsigned long long>(gcdMaxValuesPerRow));
}

} // namespace common
