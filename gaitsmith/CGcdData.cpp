// One section of a DST/GCD file in Gaitsmith: counts, values as their text, side, writing.
#include "gaitsmith/CGcdData.h"

#include "common/GcdDocument.h"
#include "common/GcdGrammar.h"
#include "common/GcdValues.h"

#include <algorithm>

namespace gaitsmith {

namespace {

constexpr std::string_view noValue = " ";

} // namespace

void CGcdData::FreeData()
{
    m_arLines.clear();
    m_arLines.shrink_to_fit();
    clearDims();
    m_lineStarts.clear();
    m_lineStarts.shrink_to_fit();
    m_split = SplitLine();
    m_pValues.clear();
    m_pValues.shrink_to_fit();
    m_valuesLines = SIZE_MAX;
}

int CGcdData::GetRowCount() const
{
    return common::gcdRowCount(*this);
}

int CGcdData::GetColumnCount() const
{
    return common::gcdColumnCount(*this);
}

std::string CGcdData::pieceOf(std::size_t line, std::size_t index) const
{
    if (m_split.line != line || m_split.lineCount != m_arLines.size()) {
        // A packed line is unpacked anew each time it is asked for: the copy keeps its text.
        m_split.line = SIZE_MAX;
        m_split.text.assign(m_arLines[line]);
        std::vector<std::string_view> pieces;
        common::splitGcdText(m_split.text, " ", pieces);
        m_split.pieces.clear();
        m_split.pieces.reserve(pieces.size());
        // Lines are shorter than 4 GiB (GcdLines keeps their ends in 32 bits).
        for (const std::string_view piece : pieces)
            m_split.pieces.emplace_back(
                static_cast<std::uint32_t>(piece.data() - m_split.text.data()),
                static_cast<std::uint32_t>(piece.size()));
        m_split.line = line;
        m_split.lineCount = m_arLines.size();
    }
    if (index >= m_split.pieces.size())
        return std::string(noValue);
    const auto [offset, length] = m_split.pieces[index];
    return m_split.text.substr(offset, length);
}

const std::vector<std::size_t> &CGcdData::lineStarts() const
{
    if (m_lineStarts.size() != m_arLines.size() + 1) {
        m_lineStarts.assign(1, 0);
        m_lineStarts.reserve(m_arLines.size() + 1);
        std::vector<std::string_view> pieces;
        for (const std::string_view line : m_arLines)
            m_lineStarts.push_back(m_lineStarts.back() + common::splitGcdText(line, " ", pieces));
    }
    return m_lineStarts;
}

std::string CGcdData::GetValueText(int row, int column) const
{
    if (row < 0 || column < 0)
        return std::string(noValue);
    if (IsText() || m_nValuesPerRow <= 0) {
        const auto r = static_cast<std::size_t>(row);
        return r < m_arLines.size() ? pieceOf(r, static_cast<std::size_t>(column))
                                    : std::string(noValue);
    }
    if (column >= m_nValuesPerRow)
        return std::string(noValue);
    // Value (r, c) is value r x D + c of the section's values in file order, wherever the lines
    // break: the same value every reader of the format takes, also when a row is spread over
    // two lines, one line holds two rows, or a line of blanks stands between rows.
    const std::size_t index = static_cast<std::size_t>(row) * m_nValuesPerRow + column;
    const std::vector<std::size_t> &starts = lineStarts();
    if (index >= starts.back())
        return std::string(noValue);
    const auto next = std::upper_bound(starts.begin(), starts.end(), index);
    const std::size_t line = static_cast<std::size_t>(next - starts.begin()) - 1;
    return pieceOf(line, index - starts[line]);
}

const std::vector<float> &CGcdData::GetValues() const
{
    if (m_valuesLines == m_arLines.size())
        return m_pValues;
    m_pValues.clear();
    if (!IsText()) {
        std::size_t count = 0;
        for (const std::string_view line : m_arLines)
            count += common::countGcdValues(line).count;
        m_pValues.reserve(count);
        for (const std::string_view line : m_arLines)
            common::appendGcdValues(line, m_pValues);
    }
    m_valuesLines = m_arLines.size();
    return m_pValues;
}

void CGcdData::SetValues(std::vector<float> values)
{
    m_pValues = std::move(values);
    m_valuesLines = m_arLines.size();
}

int CGcdData::GetSide() const
{
    return static_cast<int>(common::gcdSideOfTitle(GetHeader()));
}

void CGcdData::Write(std::string &out) const
{
    out.append(GetHeader());
    out.append("\r\n", 2);
    m_arLines.appendWithLineEnds(out);
}

int CGcdData::SplitString(std::string_view text, std::vector<std::string> &pieces,
                          std::string_view delimiters)
{
    pieces.clear();
    for (const std::string_view piece : common::splitGcdText(text, delimiters))
        pieces.emplace_back(piece);
    return static_cast<int>(pieces.size());
}

} // namespace gaitsmith
