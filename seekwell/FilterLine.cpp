// Evaluation of filter lines over the header items, events, groups and parameters of a C3D file.
#include "seekwell/FilterLine.h"

#include "seekwell/CC3d.h"
#include "seekwell/MatchWildcard.h"

#include "common/NumberHelpers.h"
#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <array>

namespace seekwell {

namespace {

using platform::equalNoCase;
using platform::trimSpace;

std::string upperCase(std::string_view text)
{
    return platform::upperAscii(text);
}

// The exists field: atoi of the text, non-zero is true; a missing field is true.
bool existsField(const std::vector<std::string> &fields, std::size_t index)
{
    return index >= fields.size() || platform::atoi(fields[index]) != 0;
}

bool passesEvents(const CC3d &c3d, const std::vector<std::string> &f)
{
    return !c3d.m_arEvents.empty() == existsField(f, 1);
}

bool passesHeader(const CC3d &c3d, const std::vector<std::string> &f)
{
    enum class Op { Eq, Ne, Le, Lt, Ge, Gt };
    // Tested in this order: the first one the field begins with is the operator.
    static constexpr std::array<std::pair<std::string_view, Op>, 6> ops{{{"=", Op::Eq},
                                                                         {"<>", Op::Ne},
                                                                         {"<=", Op::Le},
                                                                         {"<", Op::Lt},
                                                                         {">=", Op::Ge},
                                                                         {">", Op::Gt}}};
    const std::string_view field = trimSpace(f[2]);
    for (const auto &[text, op] : ops) {
        if (!field.starts_with(text))
            continue;
        const double v = GetHeaderItemValue(f[1], c3d);
        const double value = platform::atof(trimSpace(field.substr(text.size())));
        switch (op) {
        case Op::Eq:
            return v == value;
        case Op::Ne:
            return v != value;
        case Op::Le:
            return v <= value;
        case Op::Lt:
            return v < value;
        case Op::Ge:
            return v >= value;
        case Op::Gt:
            return v > value;
        }
    }
    return false; // no operator
}

bool passesGroup(const CC3d &c3d, const std::vector<std::string> &f)
{
    return (c3d.GetGroupIndex(f[1]) >= 0) == existsField(f, 2);
}

bool passesParam(const CC3d &c3d, const std::vector<std::string> &f)
{
    return (c3d.GetParameterIndex(f[1], f[2]) >= 0) == existsField(f, 3);
}

// Field 5 of PARAM_DATA: how many values to examine, or -1 for all of them.
long long dataLimit(const CC3d &c3d, const std::vector<std::string> &f)
{
    if (f.size() < 5)
        return -1;
    const std::string_view text = trimSpace(f[4]);
    if (text == "-2")
        return c3d.m_nAnalogChannels;
    if (text == "-3")
        return c3d.m_nPoints;
    if (common::IsNumeric(text)) {
        const int n = platform::atoi(text);
        return n >= 1 ? n : -1;
    }
    return -1;
}

bool anyValueMatches(const CParam &param, std::string_view data, long long limit)
{
    const std::size_t dot = data.find('.');
    const int decimals =
        dot == std::string_view::npos ? 0 : static_cast<int>(data.size() - dot - 1);
    const std::string pattern = upperCase(data);
    long long count = std::max<long long>(param.m_nElements, 0);
    if (limit >= 0)
        count = std::min(count, limit);
    for (long long i = 0; i < count; ++i) {
        const std::string text =
            upperCase(trimSpace(param.GetValueText(static_cast<int>(i), decimals)));
        if (param.m_nType == PARAM_CHAR) {
            if (text.size() >= 2 && MatchWildcard(pattern, text) == 1)
                return true;
        } else if (text == pattern) {
            return true;
        }
    }
    return false;
}

bool passesParamData(const CC3d &c3d, const std::vector<std::string> &f)
{
    const long long limit = dataLimit(c3d, f);
    const int index = c3d.GetParameterIndex(f[1], f[2]);
    const bool matched =
        index >= 0 && anyValueMatches(c3d.m_arParams[static_cast<std::size_t>(index)], f[3], limit);
    return matched == existsField(f, 5);
}

struct Keyword
{
    std::string_view name;
    std::size_t leastFields; // keyword included
    bool (*passes)(const CC3d &, const std::vector<std::string> &);
};

constexpr std::array<Keyword, 5> keywords{{
    {"EVENTS", 1, passesEvents},
    {"HEADER", 3, passesHeader},
    {"GROUP", 2, passesGroup},
    {"PARAM", 3, passesParam},
    {"PARAM_DATA", 4, passesParamData},
}};

} // namespace

void SplitFields(std::string_view text, std::vector<std::string> &fields, char separator)
{
    fields.clear();
    while (true) {
        const std::size_t at = text.find(separator);
        fields.emplace_back(trimSpace(text.substr(0, at)));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    if (fields.back().empty())
        fields.pop_back();
}

float GetHeaderItemValue(std::string_view item, const CC3d &c3d)
{
    const std::array<std::pair<std::string_view, float>, 9> items{{
        {"video", c3d.m_nPoints},
        {"analog", c3d.m_nAnalogChannels},
        {"firstframe", c3d.m_nFirstFrame},
        {"lastframe", c3d.m_nLastFrame},
        {"intgap", c3d.m_nMaxGap},
        {"scale", c3d.m_fScale},
        {"datastartrec", c3d.m_nDataStart},
        {"avratio", c3d.m_nAVRatio},
        {"rate", c3d.m_fFrameRate},
    }};
    for (const auto &[name, value] : items) {
        if (equalNoCase(name, item))
            return value;
    }
    return 0.0f;
}

bool PassesFilterLine(const CC3d &c3d, std::string_view line)
{
    line = line.substr(0, line.find(';')); // the rest is a comment
    if (line.empty())
        return true;
    std::vector<std::string> fields;
    SplitFields(line, fields, ',');
    if (fields.empty())
        return true;
    for (const Keyword &keyword : keywords) {
        if (equalNoCase(keyword.name, fields[0]))
            return fields.size() < keyword.leastFields || keyword.passes(c3d, fields);
    }
    return true; // not a keyword of the language
}

bool PassesFilter(const CC3d &c3d, const std::vector<std::string> &lines)
{
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string &line) { return PassesFilterLine(c3d, line); });
}

} // namespace seekwell
