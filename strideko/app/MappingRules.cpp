// The mapping editor's rules.
#include "strideko/app/MappingRules.h"

#include "strideko/CMappingSet.h"
#include "strideko/CVariableMapping.h"
#include "strideko/SKNumbers.h"
#include "strideko/SplitAtChar.h"

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

namespace strideko {

std::string FormatDimensionText(const CVariableMapping &mapping)
{
    std::string text;
    // Dimensions 3 and 2 give "3 , 2", and a mapping with no dimensions gives an empty string.
    for (int i = 0; i < mapping.GetDimCount(); ++i)
        text += platform::formatv(i == 0 ? "%d" : " , %d", mapping.GetDim(i));
    return text;
}

DimensionText ParseDimensionText(const std::string &text)
{
    DimensionText result;
    const std::string trimmed(platform::trimSpace(text));
    // Text that is empty or all blanks is taken as no dimensions, with no message.
    if (trimmed.empty())
        return result;
    const std::vector<std::string> pieces = SplitAtChar(trimmed, ',', false);
    // Three or more pieces are refused before any piece is read.
    if (pieces.size() >= 3) {
        result.message = "You can only have a maximum two dimensions";
        return result;
    }
    // The product is kept in a long long, so multiplying two accepted dimensions stays exact
    // before it is compared.
    long long product = 1;
    for (const std::string &piece : pieces) {
        const int d = LeadingInt(piece);
        if (d < 1) {
            result.message = "A dimension cannot be less than or equal to zero";
            // Every refusal clears the dimensions already collected, so a refused text never
            // returns a partial list.
            result.dimensions.clear();
            return result;
        }
        if (d > CVariableMapping::kMaxDimension) {
            result.message = platform::formatv("A dimension cannot be greater than %d",
                                               CVariableMapping::kMaxDimension);
            result.dimensions.clear();
            return result;
        }
        product *= d;
        result.dimensions.push_back(d);
    }
    // Two dimensions that each pass on their own can still be refused together when their product
    // exceeds kMaxVariables.
    if (product > CVariableMapping::kMaxVariables) {
        result.message =
            platform::formatv("The dimensions cannot describe more than %d XLS variables together",
                              CVariableMapping::kMaxVariables);
        result.dimensions.clear();
    }
    return result;
}

DataVariableCheck CheckDataVariable(const std::string &gcdName, int points,
                                    const CVariableMapping &working, const CMappingSet &set,
                                    int index)
{
    DataVariableCheck check;
    // The name is trimmed first. The first failing check wins, and only the points refusal sets
    // the points flag.
    check.name = std::string(platform::trimSpace(gcdName));
    const std::string &name = check.name;
    if (name.empty())
        check.message = "Please enter the name of the GCD Variable";
    else if (name.find_first_of(" \t") != std::string::npos)
        check.message = "There cannot be any space within the GCD Variable name";
    else if (name.find('-') != std::string::npos)
        check.message =
            "Please do not enter the GCD Variable dimension as part of the GCD Variable name";
    else if (points <= 0) {
        check.message = "The number of points have to be greater than zero";
        check.points = true;
    }
    if (!check.message.empty())
        return check;

    // A copy carrying the new name lets CheckNames judge the name as it would be saved, without
    // changing the working mapping.
    CVariableMapping candidate;
    candidate.CopyFrom(working);
    candidate.SetGcdName(name);
    check.message = candidate.CheckNames();
    if (!check.message.empty())
        return check;
    for (int i = 0; i < set.GetCount(); ++i) {
        const CVariableMapping *other = set.GetAt(i);
        // Case is ignored. The mapping being edited is skipped, while an index of -1 is compared
        // against every mapping.
        if (i != index && other && platform::equalNoCase(other->GetGcdName(), name)) {
            check.message =
                platform::formatv("There is already a GCD Variable named %s", other->GetGcdName());
            return check;
        }
    }
    for (int j = 0; j < working.GetVariableCount(); ++j) {
        // The first row whose XLS name is blank is reported in row, so the dialog can select it.
        if (platform::trimSpace(working.GetXlsName(j)).empty()) {
            check.message = "All the XLS File variables have not been correctly defined";
            check.row = j;
            return check;
        }
    }
    return check;
}

SortSetting SortSettingFromProfile(int columnValue, int directionValue)
{
    SortSetting setting;
    // A column value other than 0 or 1 falls back to 0, and any nonzero direction means ascending.
    setting.column = columnValue == 0 || columnValue == 1 ? columnValue : 0;
    setting.ascending = directionValue != 0;
    return setting;
}

std::vector<int> SortedMappingIndexes(const CMappingSet &set, int column, bool ascending)
{
    std::vector<int> order;
    std::vector<std::string> keys;
    for (int i = 0; i < set.GetCount(); ++i) {
        const CVariableMapping *mapping = set.GetAt(i);
        order.push_back(i);
        // A null mapping sorts with an empty key. Column 1 uses the first XLS name, and every
        // other column uses the GCD name.
        keys.push_back(!mapping      ? std::string()
                       : column == 1 ? mapping->GetXlsName(0)
                                     : mapping->GetGcdName());
    }
    const auto n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Keys are compared byte by byte, so uppercase sorts before lowercase. Ascending, the
            // keys "b", "A", "a" become "A", "a", "b", with the indexes swapped alongside their
            // keys.
            const int cmp = keys[j].compare(keys[i]);
            if (ascending ? cmp < 0 : cmp > 0) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

} // namespace strideko
