// Filling the viewer's report lists from tables of cells (bytes as read, decoded here).
#pragma once

#include <string>
#include <vector>

namespace platform {
class CListCtrl;
}

namespace kinora {

// A table for the report list: headings and rows of cells (bytes as read; the views decode
// them).
struct ListTable
{
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};

// Deletes every row and column, then inserts the headings as left-aligned columns 200 pixels
// wide.
void SetListColumns(platform::CListCtrl &list, const std::vector<std::string> &headings);
// Appends the rows with redrawing off: each row's first cell is the item, the others its
// subitems.
void FillListRows(platform::CListCtrl &list, const std::vector<std::vector<std::string>> &rows);

} // namespace kinora
