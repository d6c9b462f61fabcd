// One section of a DST/GCD file in the editor: counts, values, key, column ranges, the title
// rebuilt from its parts, and the edits of values and rows.
#include "stavlo/CGcdData.h"

#include "common/GcdDocument.h"
#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "common/GcdRanges.h"
#include "common/GcdValues.h"
#include "platform/base/LineIO.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace stavlo {

namespace {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at the start of text as strtod reads it. The words strtod also takes
// ("inf", "nan") are no number a DST/GCD file can hold and give 0, as any other text does; a
// number past the float range becomes the largest float of its sign.
float editorNumber(std::string_view text)
{
    std::size_t consumed = 0;
    const double value = platform::parseDouble(text, &consumed);
    std::size_t i = 0;
    while (i < text.size() && common::isGcdSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (consumed == 0 || i >= text.size() || !(isDigit(text[i]) || text[i] == '.'))
        return 0.0f;
    return common::gcdValueToFloat(value);
}

// Moves count values to out, the two ranges possibly overlapping; returns the end at out.
float *moveValues(const float *from, std::size_t count, float *out)
{
    if (count > 0 && from != out)
        std::memmove(out, from, count * sizeof(float));
    return out + count;
}

} // namespace

void CGcdData::FreeData()
{
    common::gcdFreeSection(*this);
}

int CGcdData::GetRowCount() const
{
    return common::gcdRowCount(*this);
}

int CGcdData::GetColumnCount() const
{
    return common::gcdColumnCount(*this);
}

bool CGcdData::holdsCell(int row, int column) const
{
    return !m_bText && row >= 0 && column >= 0 && row < m_nRows && column < m_nValuesPerRow &&
           cellIndex(row, column) < m_pValues.size();
}

std::size_t CGcdData::cellIndex(int row, int column) const
{
    return static_cast<std::size_t>(row) +
           static_cast<std::size_t>(column) * static_cast<std::size_t>(m_nRows);
}

float CGcdData::GetValue(int row, int column) const
{
    return holdsCell(row, column) ? m_pValues[cellIndex(row, column)] : 0.0f;
}

void CGcdData::MakeKey()
{
    m_strKey = common::makeGcdKey(m_strName);
}

void CGcdData::CalcRanges()
{
    const int n = std::max(GetColumnCount(), 0);
    if (m_nRangeCapacity < 2 * n) {
        m_pRanges.resize(static_cast<std::size_t>(n));
        m_nRangeCapacity = 2 * n;
    }
    for (int c = 0; c < n; ++c) {
        // An averaged column spans mean - deviation to mean + deviation; the deviation of
        // column c is column c + n. Only the rows held in full count.
        const int farColumn = m_bAverage ? c + n : c;
        std::size_t rows = 0;
        if (holdsCell(0, farColumn))
            rows = std::min(static_cast<std::size_t>(m_nRows),
                            m_pValues.size() - cellIndex(0, farColumn));
        const common::GcdValueRange span = common::gcdColumnRange(
            rows > 0 ? &m_pValues[cellIndex(0, c)] : nullptr,
            rows > 0 && m_bAverage ? &m_pValues[cellIndex(0, c + n)] : nullptr, rows);
        GcdColumnRange range;
        range.fMin = span.fMin;
        range.fMax = span.fMax;
        m_pRanges[static_cast<std::size_t>(c)] = range;
    }
    if (m_fUserMin == 0.0f && m_fUserMax == 0.0f && n > 0) {
        m_fUserMin = m_pRanges[0].fMin;
        m_fUserMax = m_pRanges[0].fMax;
    }
}

void CGcdData::BuildTitle()
{
    m_strHeader = common::formatGcdTitle(m_bText ? common::GcdSectionKind::Text
                                                 : common::GcdSectionKind::Numeric,
                                         m_strName, m_arDims, m_bAverage, m_nFilesAveraged);
}

void CGcdData::SetValue(int row, int column, std::string_view text)
{
    if (!holdsCell(row, column))
        return;
    m_pValues[cellIndex(row, column)] = editorNumber(text);
    m_bLinesStale = true;
}

void CGcdData::DeleteRow(int row)
{
    if (!holdsCell(row, 0))
        return;
    // Columns lie one after the other, each m_nRows long: every column drops its value at row
    // and moves up to its new start c x (m_nRows - 1). Values only ever move towards the front.
    const std::size_t rows = static_cast<std::size_t>(m_nRows);
    const std::size_t r = static_cast<std::size_t>(row);
    float *block = m_pValues.data();
    float *out = block;
    for (int c = 0; c < m_nValuesPerRow; ++c) {
        const float *column = block + static_cast<std::size_t>(c) * rows;
        out = moveValues(column, r, out);
        out = moveValues(column + r + 1, rows - r - 1, out);
    }
    --m_nRows;
    m_pValues.resize(static_cast<std::size_t>(m_nValuesPerRow) * (rows - 1));
    m_bLinesStale = true;
}

bool CGcdData::InsertRow(int row, float value)
{
    if (m_bText || row < 0 || row > m_nRows || m_nRows == INT_MAX || m_nValuesPerRow <= 0)
        return false;
    const std::size_t rows = static_cast<std::size_t>(m_nRows);
    const std::size_t r = static_cast<std::size_t>(row);
    const std::size_t columns = static_cast<std::size_t>(m_nValuesPerRow);
    if (m_pValues.size() != columns * rows)
        return false;
    try {
        m_pValues.resize(columns * (rows + 1));
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Last column first, each to its new start c x (m_nRows + 1), copied from its end
    // backwards: every value moves towards the back, so none is overwritten before it moved.
    float *block = m_pValues.data();
    for (std::size_t c = columns; c-- > 0;) {
        const float *from = block + c * rows;
        float *to = block + c * (rows + 1);
        moveValues(from + r, rows - r, to + r + 1);
        moveValues(from, r, to);
        to[r] = value;
    }
    ++m_nRows;
    m_bLinesStale = true;
    return true;
}

void CGcdData::Write(platform::LineWriter &file)
{
    file.writeLine(m_strHeader);
    if (m_bLinesStale && !m_bText) {
        // One line a row: the row's values column by column (the means, then the deviations
        // of an averaged section), each as "%.8f ".
        std::vector<float> row(static_cast<std::size_t>(std::max(m_nValuesPerRow, 0)));
        m_arLines.clear();
        std::string line;
        for (int r = 0; r < m_nRows; ++r) {
            for (int c = 0; c < m_nValuesPerRow; ++c)
                row[static_cast<std::size_t>(c)] = GetValue(r, c);
            line.clear();
            common::appendGcdRow(line, row, common::GcdKeyword::editorDecimals,
                                 common::GcdRowStyle::BlankAfterEach);
            m_arLines.push_back(line);
        }
        m_bLinesStale = false;
    }
    for (const std::string_view line : m_arLines)
        file.writeLine(line);
}

std::string CGcdData::WriteProblem() const
{
    // A title read from a file reads back as the members it gave; one built from a name with a
    // blank (or a "-" in a numeric section) does not: "!Knee Angle" reads as averaged, D doubled.
    const common::GcdTitle title = common::parseGcdTitle(m_strHeader);
    const bool text = title.kind == common::GcdSectionKind::Text;
    const bool readsBack =
        common::isGcdTitleLine(m_strHeader) && m_strHeader.find('\n') == std::string::npos &&
        text == (m_bText != 0) && title.name == m_strName && (text || title.dims == m_arDims) &&
        title.averaged == m_bAverage && (!m_bAverage || title.filesAveraged == m_nFilesAveraged);
    if (!readsBack)
        return platform::formatv("The section %s cannot be saved: its title would not read back "
                                 "as written. A section name holds no blank, and the name of a "
                                 "numeric section no \"-\".",
                                 m_strHeader);
    if (!m_bText)
        return {};
    // Text lines come back only when they are not empty, are no title line and hold no line end.
    for (std::size_t i = 0; i < m_arLines.size(); ++i) {
        const std::string_view line = m_arLines[i];
        if (line.empty() || common::isGcdTitleLine(line) ||
            line.find('\n') != std::string_view::npos)
            return platform::formatv("The section %s cannot be saved: its line %d would not read "
                                     "back as written (an empty line, or one beginning with "
                                     "\"!\" or \"$\").",
                                     m_strHeader, static_cast<unsigned long long>(i + 1));
    }
    return {};
}

} // namespace stavlo
