// One mapping of the mapping file.
#include "strideko/CVariableMapping.h"

#include "strideko/CIniFile.h"
#include "strideko/SKNumbers.h"
#include "strideko/SplitAtChar.h"

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

namespace strideko {

namespace {
// The private-profile read of a var entry took at most 1023 characters.
constexpr std::size_t kMaxEntryLength = 1023;

// Builds the numbered entry keys, which count from 1: dimKey(2) gives "dim2" and varKey(3) gives
// "var3".
std::string dimKey(int i)
{
    return platform::formatv("dim%d", i);
}
std::string varKey(int j)
{
    return platform::formatv("var%d", j);
}
// True when any character of the set occurs in text. An empty set always gives false.
bool hasAny(const std::string &text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string::npos;
}
} // namespace

// A new mapping has one column (m_nVariables starts at 1) with an empty name and the factor "1",
// so both arrays match the column count before any Load or SetDimensions.
CVariableMapping::CVariableMapping() : m_arXlsNames(1), m_arFactors(1, "1") {}

// Starts from a default mapping so nothing of an earlier load survives. It then reads Points (51
// when missing), the dimensions in the order dim1, dim2, ... and one var entry per column. For
// example, dim1=3 and dim2=2 give 6 columns, read from var1 to var6. With no dim1 at all the
// product stays 1, so the mapping has one column and reads var1.
void CVariableMapping::Load(const CIniSection &section, int maxVariables)
{
    *this = CVariableMapping();
    const std::string &name = section.m_strName;
    m_strGcdName = name;
    m_nPoints = section.Integer("Points", 51);
    // The product is a long long so that product * d cannot overflow. The product is at most
    // maxVariables before each multiplication, and d is at most 255.
    long long product = 1;
    std::vector<std::uint16_t> dimensions;
    for (int i = 1;; ++i) {
        const int d = section.Integer(dimKey(i), -1);
        if (d < 1)
            break;
        // Refuses a 17th dimension, a dimension above 255, or a running product beyond the budget.
        // For example, with maxVariables 100, the dimensions 10 and 11 fail at 10 * 11 = 110.
        if (i > kMaxDimensionCount || d > kMaxDimension || product * d > maxVariables) {
            m_strLoadError = platform::formatv("Dimensions of %s are out of range", name);
            // Keeps every key with a non-empty name, together with its value, so Save can write
            // the section back exactly as it was read. The mapping itself stays at its default
            // single column with no dimensions.
            for (std::size_t e = 0; e < section.m_arKeys.size(); ++e) {
                if (!section.m_arKeys[e].empty())
                    m_arRawEntries.emplace_back(section.m_arKeys[e],
                                                section.String(section.m_arKeys[e]));
            }
            return;
        }
        dimensions.push_back(static_cast<std::uint16_t>(d));
        product *= d;
    }
    // The dimensions are taken only after every one has passed the check, so a refused section
    // leaves none half-applied.
    m_arDimensions = std::move(dimensions);
    m_nDimCount = static_cast<int>(m_arDimensions.size());
    m_nVariables = static_cast<int>(product);
    // Resets every column to an empty name and the factor "1". A var entry that is missing or has
    // no factor keeps these values.
    m_arXlsNames.assign(static_cast<std::size_t>(m_nVariables), {});
    m_arFactors.assign(static_cast<std::size_t>(m_nVariables), "1");
    for (int j = 1; j <= m_nVariables; ++j) {
        std::string text = section.String(varKey(j));
        if (text.size() > kMaxEntryLength)
            text.resize(kMaxEntryLength);
        // The pieces before a "|" are trimmed and empty ones are dropped. For example,
        // "Angle_X|1.0" gives the name Angle_X and the factor "1.0". "|2" gives only "2", which
        // becomes the name while the factor stays "1". Any piece after a second "|" is ignored.
        const std::vector<std::string> pieces = SplitAtChar(text, '|', false);
        const auto at = static_cast<std::size_t>(j - 1);
        m_arXlsNames[at] = pieces.empty() ? std::string() : pieces[0];
        m_arFactors[at] = pieces.size() < 2 ? std::string("1") : pieces[1];
    }
}

// Parses the profile's text and loads the named section with the full column budget. The name
// asked for then replaces the section's own name. When there is no such section, an empty section
// gives a default mapping under that name: Points 51 and one column with an empty name.
void CVariableMapping::Load(const std::string &section, const platform::IniFile &profile)
{
    CIniFile file;
    file.Parse(profile.text());
    if (const CIniSection *found = file.FindSection(section)) {
        Load(*found);
        m_strGcdName = section;
        return;
    }
    CIniSection empty;
    empty.m_strName = section;
    Load(empty);
}

void CVariableMapping::Load(const std::string &section, const std::string &path)
{
    Load(section, platform::IniFile::load(path));
}

// A mapping that could not be read, or that still has raw entries, writes only those entries under
// its GCD name. Otherwise it writes Points, dim1..dimN and one "name|factor" var entry per column.
// For example, a 2 x 3 mapping writes dim1, dim2 and var1 to var6.
void CVariableMapping::Save(platform::IniFile &profile) const
{
    if (!m_arRawEntries.empty() || !m_strLoadError.empty()) {
        for (const auto &[key, value] : m_arRawEntries)
            profile.setValue(m_strGcdName, key, value);
        return;
    }
    profile.setValue(m_strGcdName, "Points", platform::formatInt(m_nPoints));
    for (int i = 1; i <= m_nDimCount; ++i)
        profile.setValue(m_strGcdName, dimKey(i), platform::formatInt(GetDim(i - 1)));
    for (int j = 1; j <= m_nVariables; ++j)
        profile.setValue(m_strGcdName, varKey(j), GetXlsName(j - 1) + "|" + GetFactorText(j - 1));
}

// Loads the file first so its other sections stay, writes this section into it, and returns the
// result of saving the file.
bool CVariableMapping::Save(const std::string &path) const
{
    platform::IniFile profile = platform::IniFile::load(path);
    Save(profile);
    return profile.save(path);
}

// An index outside 0..m_nVariables-1 gives an empty string.
std::string CVariableMapping::GetXlsName(int i) const
{
    return inRange(i) ? m_arXlsNames[static_cast<std::size_t>(i)] : std::string();
}

// Out-of-range indexes are ignored. Any change first drops a load error, so Save then writes the
// edited fields.
void CVariableMapping::SetXlsName(int i, const std::string &name)
{
    if (!inRange(i))
        return;
    makeEditable();
    m_arXlsNames[static_cast<std::size_t>(i)] = name;
}

std::string CVariableMapping::GetFactorText(int i) const
{
    return inRange(i) ? m_arFactors[static_cast<std::size_t>(i)] : std::string();
}

// An empty or out-of-range factor counts as 1. Any other factor text is parsed as decimal and held
// inside the float range. Text without a leading number gives 0.
float CVariableMapping::GetFactor(int i) const
{
    if (!inRange(i) || m_arFactors[static_cast<std::size_t>(i)].empty())
        return 1.0f;
    return DecimalAtofFloat(m_arFactors[static_cast<std::size_t>(i)]);
}

void CVariableMapping::SetFactor(int i, float value)
{
    if (!inRange(i))
        return;
    makeEditable();
    // The factor is kept as text through formatFixed with precision 8, so GetFactorText and Save
    // see this text rather than the float.
    m_arFactors[static_cast<std::size_t>(i)] = platform::formatFixed(value, 8);
}

int CVariableMapping::GetDim(int i) const
{
    // Both the count and the array size are checked; any index outside them gives 0.
    if (i < 0 || i >= m_nDimCount || i >= static_cast<int>(m_arDimensions.size()))
        return 0;
    return m_arDimensions[static_cast<std::size_t>(i)];
}

void CVariableMapping::SetPoints(int points)
{
    // Values below 1 are ignored, so 0 and negative Points can come only from a loaded section.
    if (points < 1)
        return;
    makeEditable();
    m_nPoints = points;
}

void CVariableMapping::SetGcdName(const std::string &name)
{
    // This does not call makeEditable. A mapping with a load error keeps it and writes its raw
    // entries under the new name.
    m_strGcdName = name;
}

// Every value is checked before anything changes, against kMaxVariables rather than a set's
// budget. A count of 0 gives one column. For example, the values {3, 4} with count 2 give 12
// columns. If there were 6 before, the columns at indexes 6..11 get "XLSVariable" and "1", and the
// first 6 keep their entries. Shrinking drops the columns at the end.
bool CVariableMapping::SetDimensions(int count, const std::vector<int> &values)
{
    if (count < 0 || count > kMaxDimensionCount || static_cast<std::size_t>(count) > values.size())
        return false;
    long long product = 1;
    for (int i = 0; i < count; ++i) {
        const int d = values[static_cast<std::size_t>(i)];
        if (d < 1 || d > kMaxDimension || product * d > kMaxVariables)
            return false;
        product *= d;
    }
    makeEditable();
    m_arDimensions.assign(values.begin(), values.begin() + count);
    m_nDimCount = count;
    const int old = m_nVariables;
    m_nVariables = static_cast<int>(product);
    const auto size = static_cast<std::size_t>(m_nVariables);
    m_arXlsNames.resize(size);
    m_arFactors.resize(size);
    static const std::string kNewName = "XLSVariable";
    static const std::string kNewFactor = "1";
    for (int j = old; j < m_nVariables; ++j) {
        m_arXlsNames[static_cast<std::size_t>(j)] = kNewName;
        m_arFactors[static_cast<std::size_t>(j)] = kNewFactor;
    }
    return true;
}

// Copies everything, including a load error and the raw entries.
void CVariableMapping::CopyFrom(const CVariableMapping &other)
{
    *this = other;
}

void CVariableMapping::makeEditable()
{
    // Editing a mapping that could not be read replaces what was read with what is edited.
    if (m_strLoadError.empty())
        return;
    // After this, Save writes the mapping's fields. A mapping refused at load has only its single
    // default column and no dimensions left.
    m_strLoadError.clear();
    m_arRawEntries.clear();
}

// Returns the first problem it finds, or an empty string. The GCD name must be non-empty, have no
// blanks at its ends, contain no "[", "]", CR or LF, and not start with ";". For example, "
// Angles" fails. Then every column's name and factor must be free of "|", CR and LF; a bad factor
// is reported under its column's XLS name.
std::string CVariableMapping::CheckNames() const
{
    // The profile trims a section name, ends it at "]" and takes a line opening with ";" as a
    // comment; a var entry is cut at "|" and ends at the line end.
    const std::string_view name = m_strGcdName;
    // The empty test comes first, so front() is read only on a non-empty name.
    if (name.empty() || platform::trimSpace(name) != name || hasAny(m_strGcdName, "[]\r\n") ||
        name.front() == ';')
        return platform::formatv("The GCD Variable name \"%s\" cannot be kept in a mapping file",
                                 m_strGcdName);
    for (int j = 0; j < m_nVariables; ++j) {
        if (hasAny(GetXlsName(j), "|\r\n") || hasAny(GetFactorText(j), "|\r\n"))
            return platform::formatv(
                "The XLS Variable \"%s\" of %s cannot be kept in a mapping file", GetXlsName(j),
                m_strGcdName);
    }
    return {};
}

} // namespace strideko
