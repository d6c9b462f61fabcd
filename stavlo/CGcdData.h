// One section of a DST/GCD file as the editor holds it: the section the viewer holds too
// (common::CGcdData), with the edits of its values and rows, its title rebuilt from its parts,
// and its lines written back as read or, once its values changed, regenerated from them.
#pragma once

#include "common/CGcdData.h"

#include <string>
#include <string_view>

namespace stavlo {

using common::GcdColumnRange;

class CGcdData : public common::CGcdData
{
public:
    // Rebuilds the title line from the kind, name, dimensions and files-in-average count.
    void BuildTitle();
    // Value (row, column) := the decimal number at the start of text (0 when there is none).
    // A cell the section does not hold changes nothing.
    void SetValue(int row, int column, std::string_view text);
    // Removes a row from every column. A row outside the section changes nothing.
    void DeleteRow(int row);
    // Inserts a row before row (at the end for row == GetRows()) holding value in every column.
    // False, and the section unchanged, for a row outside 0..GetRows() or when the block cannot
    // grow.
    bool InsertRow(int row, float value);
    // The title line and the lines of the section, each ended by "\r\n", appended to out; the
    // lines regenerated first when the values changed.
    void Write(std::string &out);
    // The lines a save writes for the values as they are: one a row, its values column by
    // column (the means, then the deviations of an averaged section), each as "%.8f ".
    common::GcdLines FormatLines() const;
    // The lines regenerated from the values become the section's lines; they match the values
    // again.
    void AdoptLines(common::GcdLines lines);
    // Why the section would not read back as it is held (a built title whose name holds a
    // blank, a text line that is empty or would read as a title); empty when it would.
    std::string WriteProblem() const;

    // The values changed since the lines were read or written: the writer regenerates the
    // lines. A numeric section that was not changed is written back with exactly its lines.
    bool AreLinesStale() const { return m_bLinesStale; }
    void MarkLinesStale() { m_bLinesStale = true; }

private:
    bool m_bLinesStale = false;
    // The title line was rebuilt from the parts (BuildTitle); one as read reads back as read.
    bool m_bTitleBuilt = false;
};

} // namespace stavlo
