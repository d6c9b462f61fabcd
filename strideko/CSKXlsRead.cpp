// Reading a spreadsheet export: the version line, a first pass that finds the first data line,
// and a second pass that takes header rows, the column names and the data rows.
#include "strideko/CSKXls.h"

#include "strideko/SKNumbers.h"

#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <limits>

namespace strideko {

namespace {
constexpr std::string_view kVersion = "Version";

// Line number (the version line being 0, empty lines counted) of the first line whose first
// field is a number; -1 when there is none.
int findFirstDataLine(CSKXls &xls, std::string_view bytes)
{
    // Empty lines are counted here, while readContent counts only non-empty header lines.
    platform::LineReader reader(bytes);
    std::string_view line;
    for (int count = 0; reader.next(line); ++count) {
        if (xls.SplitLine(line) >= 1 && CSKXls::IsNumber(xls.GetFields()[0]))
            return count;
        // Counting stops at the int maximum rather than overflowing.
        if (count == std::numeric_limits<int>::max())
            break;
    }
    return -1;
}
} // namespace

bool CSKXls::Open(const std::string &path)
{
    // The path is kept even when the read fails.
    Close();
    m_strPathName = path;
    std::string bytes;
    const platform::FileError error = platform::readWholeFile(path, bytes, kMaxFileBytes);
    if (error == platform::FileError::TooLarge) {
        m_strError = platform::formatv("The file %s is too large", path);
        return false;
    }
    if (error != platform::FileError::None) {
        m_strError = platform::formatv("Could not open DST file %s", path);
        return false;
    }
    return Read(bytes);
}

void CSKXls::Close()
{
    m_arColumns.clear();
    m_arHeaderRows.clear();
    m_arCycles[0].clear();
    m_arCycles[1].clear();
    m_arEvents.clear();
    m_arFields.clear();
    m_bLoaded = false;
}

int CSKXls::SplitLine(std::string_view line)
{
    // m_arFields is reused across calls: existing strings are assigned in place and the vector is
    // cut to count at the end.
    std::size_t count = 0;
    auto add = [&](std::string_view piece) {
        if (m_arFields.size() <= count)
            m_arFields.emplace_back();
        m_arFields[count++].assign(piece);
    };
    std::size_t start = 0;
    // "a\tb\t" gives 2 fields, "a\t\tb" gives 3 with an empty middle one, "\t" gives 1 empty
    // field, and "" gives 0.
    while (!line.empty()) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            if (start < line.size())
                add(line.substr(start));
            break;
        }
        add(line.substr(start, tab - start));
        start = tab + 1;
    }
    m_arFields.resize(count);
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

bool CSKXls::IsNumber(std::string_view text)
{
    // One sign, then digits with at most one point; "1e5" and "1,5" are not numbers.
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1;
}

bool CSKXls::Read(std::string_view bytes)
{
    Close();
    m_nRows = 0;
    m_fVersion = 1.0f;
    m_strFirstLine.clear();
    m_cells = 0;
    // The budget is four cells per byte, at least kMinCellLimit; a 10,000,000-byte file allows
    // 40,000,000 cells.
    m_cellLimit = std::max<std::uint64_t>(kMinCellLimit, bytes.size() * 4);

    platform::LineReader first(bytes);
    std::string_view line;
    if (!first.next(line)) {
        m_strError = "No data found in the file";
        return false;
    }
    if (line.substr(0, kVersion.size()) != kVersion) {
        m_strError = "Incorrect File Format";
        return false;
    }
    m_strFirstLine.assign(line);
    // The version is taken only when the line has exactly two fields and the second is a number;
    // otherwise it stays 1.
    if (SplitLine(line) == 2 && IsNumber(m_arFields[1]))
        m_fVersion = DecimalAtofFloat(m_arFields[1]);

    // The first pass decides where the header rows end before the second pass reads the same bytes
    // again.
    const int firstDataLine = findFirstDataLine(*this, bytes);
    if (!readContent(bytes, firstDataLine))
        return false;
    // Both builds need the header rows and m_nRows, so they run only after the content is read.
    BuildEvents();
    BuildCycles();
    m_bLoaded = true;
    return true;
}

bool CSKXls::readContent(std::string_view bytes, int firstDataLine)
{
    platform::LineReader reader(bytes);
    std::string_view line;
    int counted = 0;
    bool namesRead = false;
    while (reader.next(line)) {
        // Lines with no fields are skipped everywhere, so they neither count as header rows nor
        // become data rows.
        if (SplitLine(line) == 0)
            continue;
        if (namesRead) {
            if (!addDataRow(line))
                return false;
            continue;
        }
        if (counted < firstDataLine - 1) {
            auto header = std::make_unique<CSKHeader>();
            header->m_strLine.assign(line);
            header->m_strName = m_arFields[0];
            // The fields after the first become the values, and the raw line is kept for
            // BuildText.
            header->m_arValues.assign(m_arFields.begin() + 1, m_arFields.end());
            m_arHeaderRows.push_back(std::move(header));
            ++counted;
            continue;
        }
        namesRead = true;
        // A names line ending in a lone CR (no LF) holds the first data row after the CR.
        const std::size_t cr = line.find('\r');
        addColumns(cr == std::string_view::npos ? line : line.substr(0, cr));
        if (cr != std::string_view::npos) {
            const std::string_view pending = line.substr(cr + 1);
            // The text after the CR becomes a data row only when it has a field.
            if (SplitLine(pending) >= 1 && !addDataRow(pending))
                return false;
        }
    }
    return true;
}

void CSKXls::addColumns(std::string_view line)
{
    SplitLine(line);
    // Every field, even an empty one, becomes a column, so column indices match field positions in
    // the data rows.
    for (const std::string &name : m_arFields) {
        m_arColumns.push_back(std::make_unique<CSKData>(name));
        if (m_nameSink)
            m_nameSink(name);
    }
}

bool CSKXls::addDataRow(std::string_view line)
{
    // m_nRows is refused at the int maximum so the increment below cannot overflow.
    if (m_nRows == std::numeric_limits<int>::max()) {
        m_strError = "Too many values in the file";
        return false;
    }
    const std::size_t fields = static_cast<std::size_t>(SplitLine(line));
    // Fields past the last column are dropped; columns with no field in this row keep the row
    // absent.
    const std::size_t count = std::min(fields, m_arColumns.size());
    for (std::size_t i = 0; i < count; ++i) {
        CSKData &column = *m_arColumns[i];
        // The budget is charged before SetValue allocates, by the whole capacity jump; row 64 on a
        // 64-float column charges 64 more cells, so a refusal comes before the buffer grows.
        if (m_nRows >= column.m_nCapacity) {
            m_cells += std::uint64_t(CSKData::CapacityFor(m_nRows) - column.m_nCapacity);
            if (m_cells > m_cellLimit) {
                m_strError = "Too many values in the file";
                return false;
            }
        }
        column.SetValue(m_nRows, m_arFields[i]);
    }
    // The row counts even when it filled fewer columns than exist.
    ++m_nRows;
    return true;
}

} // namespace strideko
