// The filter wizard's checks and lines.
#include "seekwell/FilterWizard.h"

#include "common/NumberHelpers.h"
#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

namespace seekwell {

// Each keyword is the name that GetHeaderItemValue matches without regard to case. The first text
// is only shown in the dialog.
const std::array<HeaderItem, 9> kHeaderItems = {{
    {"Markers", "video"},
    {"Analog Channels", "analog"},
    {"First Frame", "firstframe"},
    {"Last Frame", "lastframe"},
    {"Interpolation Gap", "intgap"},
    {"Scale Factor", "scale"},
    {"Data Start Record", "datastartrec"},
    {"Analog / Video Ratio", "avratio"},
    {"Video Sampling Rate", "rate"},
}};

// The reader tests "<>" and "<=" before "<", and ">=" before ">", so each operator written from
// this list reads back as itself.
const std::array<const char *, 6> kHeaderOperators = {"=", "<>", "<", "<=", ">", ">="};

namespace {

// A name holding a field separator (",") or a comment start (";") would make the line test
// something else; one holding ":" would read back from the known-names list as two names.
bool HoldsAny(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

const char *ExistsText(bool exists)
{
    // The exists field is written as "1" or "0", and the reader's atoi turns it back into true or
    // false.
    return exists ? "1" : "0";
}

} // namespace

std::string CheckHeaderLine(int item, int op, std::string_view value, std::string &line)
{
    // A row of -1, meaning nothing was chosen, fails this range test like any other row outside
    // the list.
    if (item < 0 || item >= static_cast<int>(kHeaderItems.size()))
        return "You have to choose a Header Item";
    if (op < 0 || op >= static_cast<int>(kHeaderOperators.size()))
        return "You have to choose an operator";
    const std::string_view trimmed = platform::trimSpace(value);
    if (trimmed.empty())
        return "The value cannot be empty";
    // The trimmed text is both tested and written, so surrounding spaces never reach the line.
    if (!common::IsNumeric(trimmed))
        return "The value has to be numeric";
    // Item 0, operator 3 and " 12 " give "HEADER , video, <= 12", which the reader splits into
    // "HEADER", "video" and "<= 12".
    line = platform::formatv("HEADER , %s, %s %s", kHeaderItems[item].keyword, kHeaderOperators[op],
                             trimmed);
    return {};
}

std::string EventLine(bool present)
{
    return present ? "EVENTS , 1" : "EVENTS , 0";
}

std::string CheckGroupLine(std::string_view group, bool exists, std::string &line)
{
    const std::string_view name = platform::trimSpace(group);
    if (name.empty())
        return "The Group Name cannot be empty";
    if (HoldsAny(name, ",;:"))
        return "The Group Name cannot contain ',', ';' or ':'";
    // The spaces around the separators are removed again by SplitFields when the line is read.
    line = platform::formatv("GROUP, %s , ", name) + ExistsText(exists);
    return {};
}

std::string CheckParamLine(const ParamFields &fields, std::string &line)
{
    const std::string_view group = platform::trimSpace(fields.group);
    const std::string_view param = platform::trimSpace(fields.param);
    if (group.empty())
        return "The Group Name cannot be empty";
    if (HoldsAny(group, ",;:"))
        return "The Group Name cannot contain ',', ';' or ':'";
    if (param.empty())
        return "The Parameter Name cannot be empty";
    if (HoldsAny(param, ",;:"))
        return "The Parameter Name cannot contain ',', ';' or ':'";
    if (!fields.dataMode) {
        line = platform::formatv("PARAM, %s , %s , ", group, param) + ExistsText(fields.exists);
        return {};
    }
    // The limit is checked only when the value form is chosen. With the other limit types, the
    // default of 10 is never written.
    if (fields.limitType == kLimitValue && fields.limit == 0)
        return "The Limit Value has to be greater than zero";
    if (fields.limitType == kLimitValue && fields.limit > kMaxParamLimit)
        return platform::formatv("The Limit Value cannot be greater than %u", kMaxParamLimit);
    if (fields.data.empty())
        return "The Parameter Data cannot be empty";
    // The data is not trimmed and may hold ':'. Only ',' and ';' would change how the line splits.
    if (HoldsAny(fields.data, ",;"))
        return "The Parameter Data cannot contain ',' or ';'";
    // -1 means no limit. -2 and -3 are the codes that readDataLimit turns back into the analog
    // channel count and the marker count.
    long long limit = -1;
    switch (fields.limitType) {
    case kLimitAnalog:
        limit = -2;
        break;
    case kLimitMarkers:
        limit = -3;
        break;
    case kLimitValue:
        limit = fields.limit;
        break;
    default:
        break;
    }
    // Group "POINT", parameter "LABELS", data "LHEE", a limit value of 5 and exists true give
    // "PARAM_DATA, POINT , LABELS , LHEE , 5, 1".
    line = platform::formatv("PARAM_DATA, %s , %s , %s , %d, ", group, param, fields.data, limit) +
           ExistsText(fields.exists);
    return {};
}

} // namespace seekwell
