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

enum class HeaderOp : std::uint8_t { None, Eq, Ne, Le, Lt, Ge, Gt };
enum class DataLimit : std::uint8_t { None, AnalogChannels, Points, Count };

// One line that can fail, split and read: its fields, and what of them does not depend on the
// file.
struct SearchFilter::Line
{
    bool (*passes)(const CC3d &, const Line &) = nullptr;
    std::vector<std::string> fields;
    bool exists = true; // the exists field of the keyword
    // HEADER
    HeaderOp op = HeaderOp::None;
    double value = 0.0;
    // PARAM_DATA
    std::string pattern; // the data in upper case
    int decimals = 0;
    DataLimit limit = DataLimit::None;
    int count = 0; // with DataLimit::Count
};

namespace {

using Line = SearchFilter::Line;
using platform::equalNoCase;
using platform::trimSpace;

// The exists field: atoi of the text, non-zero is true; a missing field is true.
bool existsField(const std::vector<std::string> &fields, std::size_t index)
{
    return index >= fields.size() || platform::atoi(fields[index]) != 0;
}

// Puts text into out in upper case, reusing out's buffer.
void assignUpper(std::string &out, std::string_view text)
{
    out.assign(text);
    for (char &c : out)
        c = platform::toUpperAscii(c);
}

bool passesEvents(const CC3d &c3d, const Line &line)
{
    return !c3d.GetEvents().empty() == line.exists;
}

void readHeader(Line &line)
{
    // Tested in this order: the first one the field begins with is the operator.
    static constexpr std::array<std::pair<std::string_view, HeaderOp>, 6> ops{
        {{"=", HeaderOp::Eq},
         {"<>", HeaderOp::Ne},
         {"<=", HeaderOp::Le},
         {"<", HeaderOp::Lt},
         {">=", HeaderOp::Ge},
         {">", HeaderOp::Gt}}};
    const std::string_view field = trimSpace(line.fields[2]);
    for (const auto &[text, op] : ops) {
        if (field.starts_with(text)) {
            line.op = op;
            line.value = platform::atof(trimSpace(field.substr(text.size())));
            return;
        }
    }
}

bool passesHeader(const CC3d &c3d, const Line &line)
{
    if (line.op == HeaderOp::None)
        return false; // no operator
    const double v = GetHeaderItemValue(line.fields[1], c3d);
    switch (line.op) {
    case HeaderOp::Eq:
        return v == line.value;
    case HeaderOp::Ne:
        return v != line.value;
    case HeaderOp::Le:
        return v <= line.value;
    case HeaderOp::Lt:
        return v < line.value;
    case HeaderOp::Ge:
        return v >= line.value;
    case HeaderOp::Gt:
        return v > line.value;
    case HeaderOp::None:
        break;
    }
    return false;
}

bool passesGroup(const CC3d &c3d, const Line &line)
{
    return (c3d.GetGroupIndex(line.fields[1]) >= 0) == line.exists;
}

bool passesParam(const CC3d &c3d, const Line &line)
{
    return (c3d.GetParameterIndex(line.fields[1], line.fields[2]) >= 0) == line.exists;
}

// Field 5 of PARAM_DATA: how many values to examine.
void readDataLimit(Line &line)
{
    if (line.fields.size() < 5)
        return;
    const std::string_view text = trimSpace(line.fields[4]);
    if (text == "-2") {
        line.limit = DataLimit::AnalogChannels;
    } else if (text == "-3") {
        line.limit = DataLimit::Points;
    } else if (common::IsNumeric(text)) {
        const int n = platform::atoi(text);
        if (n >= 1) {
            line.limit = DataLimit::Count;
            line.count = n;
        }
    }
}

void readParamData(Line &line)
{
    readDataLimit(line);
    const std::string_view data = line.fields[3];
    const std::size_t dot = data.find('.');
    line.decimals = dot == std::string_view::npos ? 0 : static_cast<int>(data.size() - dot - 1);
    assignUpper(line.pattern, data);
}

// How many values of the file to examine, or -1 for all of them.
long long dataLimit(const CC3d &c3d, const Line &line)
{
    switch (line.limit) {
    case DataLimit::AnalogChannels:
        return c3d.GetAnalogChannels();
    case DataLimit::Points:
        return c3d.GetPoints();
    case DataLimit::Count:
        return line.count;
    case DataLimit::None:
        break;
    }
    return -1;
}

bool anyValueMatches(const CParam &param, const Line &line, long long limit)
{
    long long count = std::max<long long>(param.m_nElements, 0);
    if (limit >= 0)
        count = std::min(count, limit);
    std::string text;
    for (long long i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (param.m_nType == PARAM_CHAR) {
            // The stored string, as GetValueText gives it, without a copy of its own.
            if (index >= param.m_arStrings.size())
                continue; // an empty text never matches
            assignUpper(text, trimSpace(param.m_arStrings[index]));
            if (text.size() >= 2 && MatchWildcard(line.pattern, text) == 1)
                return true;
        } else {
            assignUpper(text, trimSpace(param.GetValueText(static_cast<int>(i), line.decimals)));
            if (text == line.pattern)
                return true;
        }
    }
    return false;
}

bool passesParamData(const CC3d &c3d, const Line &line)
{
    const long long limit = dataLimit(c3d, line);
    const int index = c3d.GetParameterIndex(line.fields[1], line.fields[2]);
    const bool matched =
        index >= 0 &&
        anyValueMatches(c3d.GetParams()[static_cast<std::size_t>(index)], line, limit);
    return matched == line.exists;
}

struct Keyword
{
    std::string_view name;
    std::size_t leastFields; // keyword included
    bool (*passes)(const CC3d &, const Line &);
    std::size_t existsField; // index of the exists field, 0 for none
    void (*read)(Line &);    // reads what does not depend on the file; may be null
};

constexpr std::array<Keyword, 5> keywords{{
    {"EVENTS", 1, passesEvents, 1, nullptr},
    {"HEADER", 3, passesHeader, 0, readHeader},
    {"GROUP", 2, passesGroup, 2, nullptr},
    {"PARAM", 3, passesParam, 3, nullptr},
    {"PARAM_DATA", 4, passesParamData, 5, readParamData},
}};

// Splits and reads a line; false for a line that passes whatever the file.
bool readLine(std::string_view text, Line &line)
{
    text = text.substr(0, text.find(';')); // the rest is a comment
    if (text.empty())
        return false;
    SplitFields(text, line.fields, ',');
    if (line.fields.empty())
        return false;
    for (const Keyword &keyword : keywords) {
        if (!equalNoCase(keyword.name, line.fields[0]))
            continue;
        if (line.fields.size() < keyword.leastFields)
            return false;
        line.passes = keyword.passes;
        line.exists = keyword.existsField == 0 || existsField(line.fields, keyword.existsField);
        if (keyword.read)
            keyword.read(line);
        return true;
    }
    return false; // not a keyword of the language
}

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
        {"video", c3d.GetPoints()},
        {"analog", c3d.GetAnalogChannels()},
        {"firstframe", c3d.GetFirstFrame()},
        {"lastframe", c3d.GetLastFrame()},
        {"intgap", c3d.GetMaxGap()},
        {"scale", c3d.GetScale()},
        {"datastartrec", c3d.GetDataStart()},
        {"avratio", c3d.GetAVRatio()},
        {"rate", c3d.GetFrameRate()},
    }};
    for (const auto &[name, value] : items) {
        if (equalNoCase(name, item))
            return value;
    }
    return 0.0f;
}

bool PassesFilterLine(const CC3d &c3d, std::string_view line)
{
    Line read;
    return !readLine(line, read) || read.passes(c3d, read);
}

bool PassesFilter(const CC3d &c3d, const std::vector<std::string> &lines)
{
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string &line) { return PassesFilterLine(c3d, line); });
}

namespace {

void addName(std::vector<std::string> &names, const std::string &name)
{
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string &n) { return equalNoCase(n, name); }))
        names.push_back(name);
}

void addParameter(std::vector<std::pair<std::string, std::string>> &pairs, const std::string &group,
                  const std::string &parameter)
{
    if (std::none_of(pairs.begin(), pairs.end(), [&](const auto &pair) {
            return equalNoCase(pair.first, group) && equalNoCase(pair.second, parameter);
        }))
        pairs.emplace_back(group, parameter);
}

} // namespace

SearchFilter::SearchFilter(const std::vector<std::string> &lines)
{
    for (const std::string &text : lines) {
        Line line;
        if (!readLine(text, line))
            continue;
        if (line.passes == passesEvents) {
            m_scope.events = true;
        } else if (line.passes == passesGroup) {
            addName(m_scope.groups, line.fields[1]);
        } else if (line.passes != passesHeader) {
            addParameter(m_scope.parameters, line.fields[1], line.fields[2]);
        }
        m_lines.push_back(std::move(line));
    }
}

SearchFilter::~SearchFilter() = default;

bool SearchFilter::Passes(const CC3d &c3d) const
{
    return std::all_of(m_lines.begin(), m_lines.end(),
                       [&](const Line &line) { return line.passes(c3d, line); });
}

} // namespace seekwell
