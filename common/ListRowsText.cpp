// Rows of column texts joined into clipboard text.
#include "common/ListRowsText.h"

namespace common {

std::string ListRowsText(const std::vector<std::vector<std::string>> &rows, int nColumns)
{
    std::string text;
    // A count of zero or less gives no texts, yet every row still adds "\r\n", so n rows become n
    // empty lines.
    const std::size_t columns = nColumns > 0 ? static_cast<std::size_t>(nColumns) : 0;
    for (const std::vector<std::string> &row : rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0)
                text += "  ";
            if (c < row.size())
                text += row[c];
        }
        text += "\r\n";
    }
    return text;
}

} // namespace common
