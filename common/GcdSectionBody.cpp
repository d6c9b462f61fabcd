// Reading section bodies: text lines, value lines and values, rows to columns.
#include "common/GcdSectionBody.h"

#include "common/GcdValues.h"

namespace common {

bool readGcdNumericBody(GcdLineScanner &lines, GcdNumericBody &body,
                        const GcdLineCallback &afterLine)
{
    std::string_view line;
    while (lines.nextBodyLine(line)) {
        if (!isGcdValueLine(line))
            continue;
        std::string &stored = body.lines.emplace_back(line);
        blankGcdTabs(stored);
        const GcdLineValues values = appendGcdValues(stored, body.values);
        if (body.lines.size() == 1 && values.count > 0)
            body.real = values.firstHasPoint;
        if (afterLine && !afterLine(body.lines.size()))
            return false;
    }
    return true;
}

void readGcdTextBody(GcdLineScanner &lines, std::vector<std::string> &body)
{
    std::string_view line;
    while (lines.nextBodyLine(line))
        body.emplace_back(line);
}

std::size_t gcdColumnsFromStream(std::span<const float> stream, std::size_t valuesPerRow,
                                 std::vector<float> &columns)
{
    if (valuesPerRow == 0) {
        columns.clear();
        return 0;
    }
    const std::size_t rows = stream.size() / valuesPerRow;
    columns.assign(rows * valuesPerRow, 0.0f);
    float *out = columns.data();
    for (std::size_t r = 0; r < rows; ++r) {
        const float *row = stream.data() + r * valuesPerRow;
        for (std::size_t c = 0; c < valuesPerRow; ++c)
            out[r + c * rows] = row[c];
    }
    return rows;
}

} // namespace common
