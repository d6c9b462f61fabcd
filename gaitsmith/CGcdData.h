// One section of a DST/GCD file as Gaitsmith holds it: a text section's lines, or a numeric
// section's value lines kept as text, so that values keep the text they were read with.
#pragma once

#include "common/GcdLines.h"
#include "common/GcdSectionTitle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gaitsmith {

class CGcdData : public common::GcdSectionTitle
{
public:
    void FreeData();
    // Text section: its lines; numeric section: its rows.
    int GetRowCount() const;
    // Text: 1; averaged: D / 2 (the means); otherwise D.
    int GetColumnCount() const;
    // The text of value (row, column), both 0-based, as it stands in the file; a single blank
    // when the section holds no such value. A text section gives the column-th blank-separated
    // piece of its row-th line.
    std::string GetValueText(int row, int column) const;
    // The values of a numeric section in file order (value (r, c) at r x D + c), as the reader
    // converts the value texts: those the reader kept, or for a section filled by hand computed
    // once from its lines; none for a text section.
    const std::vector<float> &GetValues() const;
    // The values the reader converted from the kept lines, in file order.
    void SetValues(std::vector<float> values);
    // 0 when the title line, in lower case, holds "left"; else 1 for "right"; else 2.
    int GetSide() const;
    // The title line and every stored line, as held, each ended by "\r\n", appended to out.
    void Write(std::string &out) const;

    static int SplitString(std::string_view text, std::vector<std::string> &pieces,
                           std::string_view delimiters);

    // The title line exactly as read and its parts: GcdSectionTitle.
    // Numeric section: its value rows, and D (doubled for an averaged section).
    int GetRows() const { return m_nRows; }
    int GetValuesPerRow() const { return m_nValuesPerRow; }
    // The first value of the first value line has a decimal point.
    bool IsReal() const { return m_bReal; }
    // Text section: its lines; numeric section: its value lines as text.
    const common::GcdLines &GetLines() const { return m_arLines; }

    // Whoever gives a section other lines of the same number after a look-up calls FreeData
    // first (see below).
    void SetLines(common::GcdLines lines) { m_arLines = std::move(lines); }
    void SetReal(bool real) { m_bReal = real; }
    // The shape of a numeric section's values: D per row, and the rows.
    void SetShape(int valuesPerRow, int rows)
    {
        m_nValuesPerRow = valuesPerRow;
        m_nRows = rows;
    }

private:
    // The piece of stored line `line` counted from 0, or a single blank.
    std::string pieceOf(std::size_t line, std::size_t index) const;
    // Pieces before each stored line (and, last, all of them): where value r x D + c stands.
    const std::vector<std::size_t> &lineStarts() const;

    // What the look-ups work out of the lines, kept for the next: where each line's values
    // start, and the pieces of the stored line last looked into, so that the values of a row,
    // which stand one after another in a line, are found by one split of that line. They and
    // the values are worked out again when the number of lines changes and dropped by FreeData:
    // whoever gives a section other lines of the same number after a look-up calls FreeData
    // first.
    mutable std::vector<std::size_t> m_lineStarts;
    struct SplitLine
    {
        std::size_t line = SIZE_MAX; // none yet
        std::size_t lineCount = 0;   // the lines the section had then
        std::string text;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces; // offset and length in text
    };
    mutable SplitLine m_split;
    // The values of the lines, converted once (by the reader, or at the first GetValues), with
    // the number of lines they were converted from (SIZE_MAX: none yet).
    mutable std::vector<float> m_pValues;
    mutable std::size_t m_valuesLines = SIZE_MAX;

    // Text section: its lines; numeric section: its value lines, tabs turned into blanks, kept
    // as text (exports copy it as written); their values (GetValues) are converted once, as
    // they are read for the averaging or when first asked for; m_nRows counts them.
    common::GcdLines m_arLines;
    int m_nRows = 0;
    int m_nValuesPerRow = 0;
    bool m_bReal = true;
};

} // namespace gaitsmith
