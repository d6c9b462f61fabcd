// The rules of the mapping editor without its windows: the dimension text, the checks of the
// Data Variable dialog, the order of the mapping list and its sort setting.
#pragma once

#include <string>
#include <vector>

namespace strideko {
class CMappingSet;
class CVariableMapping;

// "3 , 2" for dimensions 3 and 2; empty for none.
std::string FormatDimensionText(const CVariableMapping &mapping);

struct DimensionText
{
    std::string message; // why the text was refused; empty when taken
    std::vector<int> dimensions;
};
// Reads a dimension text as the Change button does: trimmed, cut at ",", at most two pieces,
// each a whole number of 1 to 255 with at most 1024 variables together.
DimensionText ParseDimensionText(const std::string &text);

struct DataVariableCheck
{
    std::string message; // empty when the dialog may close
    int row = -1;        // the XLS variable row to select, -1 none
    bool points = false; // the refusal is about the points, not the name
    std::string name;    // the trimmed GCD name
};
// The checks of OK in their order: the name, its blanks, its "-", the points, the names the
// mapping file cannot keep, a name another mapping has already (index: the mapping edited, -1
// a new one), then the first empty XLS variable.
DataVariableCheck CheckDataVariable(const std::string &gcdName, int points,
                                    const CVariableMapping &working, const CMappingSet &set,
                                    int index);

// Sort of the Configuration dialog's list from the profile value, read once with the default 0
// for the column (0 GCD name, 1 first XLS variable; other values 0) and once with the default 1
// for the direction (0 descending).
struct SortSetting
{
    int column = 0;
    bool ascending = true;
};
SortSetting SortSettingFromProfile(int columnValue, int directionValue);

// The mapping indexes in list order: an exchange sort on the column's text, compared byte by
// byte, ascending or descending.
std::vector<int> SortedMappingIndexes(const CMappingSet &set, int column, bool ascending);

} // namespace strideko
