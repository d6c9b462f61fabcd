// Reading section bodies: text lines, value lines and values, rows to columns.
#include "common/GcdSectionBody.h"

#include "common/GcdValues.h"

#include <algorithm>

namespace common {

namespace {

constexpr std::size_t valueStep = 1024;

// Room for more values after the ones held: whole steps of 1024, at least doubling the block
// once it is outgrown, so a long section does not copy its values again for every step.
void reserveValues(std::vector<float> &values, std::size_t more)
{
    const std::size_t needed = values.size() + more;
    if (needed <= values.capacity())
        return;
    std::size_t capacity = std::max(values.capacity() * 2, valueStep);
    capacity = std::max(capacity, (needed + valueStep - 1) / valueStep * valueStep);
    values.reserve(capacity);
}

} // namespace

void GcdNumericBody::clear()
{
    lines.clear();
    values.clear();
    valueCount = 0;
    storedLines = 0;
    real = true;
}

bool addGcdValueLine(std::string_view line, GcdNumericBody &body, GcdBodyKeep keep)
{
    // Each step tells a line that is no value line by its first byte that no value line holds,
    // and leaves the body as it was. Tabs separate values as blanks do: the values are taken
    // from the line as read.
    GcdLineValues values;
    if (keep.values) {
        // A piece takes at least one character and one blank after it.
        reserveValues(body.values, line.size() / 2 + 1);
        if (!appendGcdValueLine(line, body.values, values))
            return false;
        // Every byte was checked as the values were read: the line is a value line.
        if (keep.lines)
            body.lines.appendValueLine(line);
    } else if (keep.lines) {
        if (!body.lines.appendValueLine(line))
            return false;
        values = countGcdValues(line);
    } else {
        if (!isGcdValueLine(line))
            return false;
        values = countGcdValues(line);
    }
    ++body.storedLines;
    body.valueCount += values.count;
    if (body.storedLines == 1 && values.count > 0)
        body.real = values.firstHasPoint;
    return true;
}

bool readGcdNumericBody(GcdLineScanner &lines, GcdNumericBody &body,
                        const GcdLineCallback &afterLine, GcdBodyKeep keep)
{
    std::string_view line;
    while (lines.nextBodyLine(line)) {
        if (!addGcdValueLine(line, body, keep))
            continue;
        if (afterLine && !afterLine(body.storedLines))
            return false;
    }
    return true;
}

void readGcdTextBody(GcdLineScanner &lines, GcdLines &body)
{
    std::string_view line;
    while (lines.nextBodyLine(line))
        body.push_back(line);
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
    if (valuesPerRow == 1) {
        std::copy_n(stream.data(), rows, out);
        return rows;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        const float *row = stream.data() + r * valuesPerRow;
        for (std::size_t c = 0; c < valuesPerRow; ++c)
            out[r + c * rows] = row[c];
    }
    return rows;
}

} // namespace common
