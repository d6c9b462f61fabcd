// Clipboard grids and the numeric-entry test.
#include "stavlo/app/ClipboardGrid.h"

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

namespace stavlo {

namespace {

constexpr std::size_t kLineLimit = 255;
constexpr char kCtrlZ = 26;

// The next line of the text from pos on, or false when the text is used up. pos moves past
// the line; the line keeps its characters up to a NUL, and skipped tells that its text is
// empty (it began with a NUL).
bool NextLine(std::string_view text, std::size_t &pos, std::string &line, bool &skipped)
{
    if (pos >= text.size())
        return false;
    line.clear();
    skipped = text[pos] == '\0';
    bool nulSeen = false;
    std::size_t taken = 0;
    char end = 0;
    while (pos < text.size() && taken < kLineLimit) {
        const char c = text[pos++];
        if (c == '\n' || c == kCtrlZ) {
            end = c;
            break;
        }
        ++taken;
        if (c == '\0')
            nulSeen = true;
        if (!nulSeen)
            line.push_back(c);
    }
    if (end == '\n' && !line.empty() && line.back() == '\r' && !nulSeen)
        line.pop_back();
    return true;
}

std::vector<std::string> SplitCells(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == '\t' || line[i] == ' '))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != '\t' && line[i] != ' ')
            ++i;
        const std::string_view cell = platform::trimSpace(line.substr(start, i - start));
        if (!cell.empty())
            cells.emplace_back(cell);
    }
    return cells;
}

} // namespace

std::vector<std::string> ClipboardGrid::AsTexts() const
{
    std::vector<std::string> texts{platform::formatInt(rows), platform::formatInt(columns)};
    texts.insert(texts.end(), cells.begin(), cells.end());
    return texts;
}

ClipboardGrid ReadClipboardGrid(std::string_view text)
{
    ClipboardGrid grid;
    std::size_t pos = 0;
    std::string line;
    bool skipped = false;
    while (NextLine(text, pos, line, skipped)) {
        // A line that holds only its line end still is a row.
        if (skipped)
            continue;
        std::vector<std::string> cells = SplitCells(line);
        if (grid.rows == 0)
            grid.columns = static_cast<int>(cells.size());
        cells.resize(static_cast<std::size_t>(grid.columns));
        grid.cells.insert(grid.cells.end(), cells.begin(), cells.end());
        ++grid.rows;
    }
    return grid;
}

bool IsNumericEntry(std::string_view text, bool allowEmpty)
{
    std::string_view t = platform::trimSpace(text);
    if (t.empty())
        return allowEmpty;
    if (t.front() == '+' || t.front() == '-')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    int points = 0;
    for (const char c : t) {
        if (c == '.')
            ++points;
        else if (!platform::isDigit(c))
            return false;
    }
    return points <= 1;
}

} // namespace stavlo
