// The known spreadsheet variable names.
#include "strideko/CKnownNames.h"

#include "strideko/SKNames.h"

#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"

#include <algorithm>

namespace strideko {

namespace {
// xlsvars.txt holds a few hundred names; a larger file is not one.
constexpr std::uint64_t kMaxListBytes = std::uint64_t(16) << 20;
} // namespace

bool IsDigits(std::string_view text)
{
    // std::all_of is true on an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsNumericText(std::string_view text)
{
    if (text.empty())
        return false;
    // "-1.5" leaves digits "15" and one point, so it passes. "1.2.3" has two points, so it fails.
    if (text[0] == '-')
        text.remove_prefix(1);
    std::string digits;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else
            digits += c;
    }
    return IsDigits(digits) && points <= 1;
}

void CKnownNames::AddKnownName(std::string_view name)
{
    if (IsNumericText(name))
        return;
    // substr is safe on names shorter than two characters. "L_KneeAngle" is kept as "KneeAngle",
    // while "l_x" is kept whole.
    const std::string_view prefix = name.substr(0, 2);
    if (prefix == "L_" || prefix == "R_" || prefix == "L " || prefix == "R ")
        name.remove_prefix(2);
    std::string upper = ToUpper(name);
    // m_arUpper runs parallel to m_arKnownNames. The search is linear, so adding n names costs
    // time quadratic in n.
    if (std::find(m_arUpper.begin(), m_arUpper.end(), upper) != m_arUpper.end())
        return;
    m_arKnownNames.emplace_back(name);
    m_arUpper.push_back(std::move(upper));
}

void CKnownNames::Load(const std::string &path)
{
    std::string bytes;
    // Any read error, a file over the size limit included, adds nothing.
    if (platform::readWholeFile(path, bytes, kMaxListBytes) != platform::FileError::None)
        return;
    platform::LineReader reader(bytes);
    std::string_view line;
    while (reader.next(line))
        AddKnownName(line);
}

bool CKnownNames::Save(const std::string &path) const
{
    platform::LineWriter writer;
    for (const std::string &name : m_arKnownNames)
        writer.writeLine(name);
    return platform::saveFileAtomically(path, writer.text()) == platform::FileError::None;
}

} // namespace strideko
