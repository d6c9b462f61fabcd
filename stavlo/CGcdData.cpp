// One section of a DST/GCD file in the editor: the title rebuilt from its parts, the edits of
// values and rows, and the lines written back.
#include "stavlo/CGcdData.h"

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "common/GcdValues.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <vector>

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

} // namespace

void CGcdData::BuildTitle()
{
    m_bTitleBuilt = true;
    SetHeader(common::formatGcdTitle(IsText() ? common::GcdSectionKind::Text
                                              : common::GcdSectionKind::Numeric,
                                     GetName(), GetDims(), IsAverage(), GetFilesAveraged()));
}

void CGcdData::SetValue(int row, int column, std::string_view text)
{
    if (!HoldsCell(row, column))
        return;
    SetCell(row, column, editorNumber(text));
    m_bLinesStale = true;
}

void CGcdData::DeleteRow(int row)
{
    if (EraseRow(row))
        m_bLinesStale = true;
}

bool CGcdData::InsertRow(int row, float value)
{
    if (!InsertRowOf(row, value))
        return false;
    m_bLinesStale = true;
    return true;
}

common::GcdLines CGcdData::FormatLines() const
{
    const int columns = GetValuesPerRow();
    const int rows = GetRows();
    std::vector<float> row(static_cast<std::size_t>(std::max(columns, 0)));
    common::GcdLines lines;
    // A value takes about 13 characters and its blank: room for the rows at once.
    lines.reserve(static_cast<std::size_t>(std::max(rows, 0)),
                  static_cast<std::size_t>(std::max(rows, 0)) * row.size() * 14);
    std::string line;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            row[static_cast<std::size_t>(c)] = GetValue(r, c);
        line.clear();
        common::appendGcdRow(line, row, common::GcdKeyword::editorDecimals,
                             common::GcdRowStyle::BlankAfterEach);
        lines.push_back(line);
    }
    return lines;
}

void CGcdData::AdoptLines(common::GcdLines lines)
{
    SetLines(std::move(lines));
    m_bLinesStale = false;
}

void CGcdData::Write(std::string &out)
{
    if (m_bLinesStale && !IsText())
        AdoptLines(FormatLines());
    out.append(GetHeader());
    out.append("\r\n", 2);
    GetLines().appendWithLineEnds(out);
}

std::string CGcdData::WriteProblem() const
{
    // A title read from a file reads back as the members it gave (it is not read again here);
    // one built from a name with a blank (or a "-" in a numeric section) does not: "!Knee Angle"
    // reads as averaged, D doubled.
    const std::string &header = GetHeader();
    const auto readsBack = [&] {
        const common::GcdTitle title = common::parseGcdTitle(header);
        const bool text = title.kind == common::GcdSectionKind::Text;
        return common::isGcdTitleLine(header) && header.find('\n') == std::string::npos &&
               text == IsText() && title.name == GetName() && (text || title.dims == GetDims()) &&
               title.averaged == IsAverage() &&
               (!IsAverage() || title.filesAveraged == GetFilesAveraged());
    };
    if (m_bTitleBuilt && !readsBack())
        return platform::formatv("The section %s cannot be saved: its title would not read back "
                                 "as written. A section name holds no blank, and the name of a "
                                 "numeric section no \"-\".",
                                 header);
    if (!IsText())
        return {};
    // Text lines come back only when they are not empty, are no title line and hold no line end.
    const common::GcdLines &lines = GetLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || common::isGcdTitleLine(line) ||
            line.find('\n') != std::string_view::npos)
            return platform::formatv("The section %s cannot be saved: its line %d would not read "
                                     "back as written (an empty line, or one beginning with "
                                     "\"!\" or \"$\").",
                                     header, static_cast<unsigned long long>(i + 1));
    }
    return {};
}

} // namespace stavlo
