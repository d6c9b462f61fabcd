// The editor's section rules.
#include "stavlo/app/SectionRules.h"

#include "stavlo/app/ClipboardGrid.h"

#include "common/Spline.h"
#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <new>

namespace stavlo {

namespace {

// Any character isCSpace accepts counts as a blank, so tabs count as well as spaces.
bool HasBlank(std::string_view name)
{
    return std::any_of(name.begin(), name.end(), [](char c) { return platform::isCSpace(c); });
}

std::string Trimmed(std::string_view text)
{
    return std::string(platform::trimSpace(text));
}

} // namespace

// Every section of the file is compared without regard to case, so "Force" clashes with an
// existing "FORCE".
bool SectionNameExists(const CGcd &gcd, std::string_view name)
{
    return std::any_of(gcd.GetSections().begin(), gcd.GetSections().end(),
                       [name](const auto &s) { return platform::equalNoCase(s->GetName(), name); });
}

std::optional<int> DimensionEntry(std::string_view text)
{
    const std::string_view t = platform::trimSpace(text);
    if (!IsNumericEntry(t, false))
        return std::nullopt;
    // The integer value of the leading digits, saturated, so a long run of digits is refused.
    const int value = platform::atoi(t);
    // For example, "0" and "70000" are both refused, while "12" gives 12.
    if (value < 1 || value > kMaxDimension)
        return std::nullopt;
    return value;
}

long long ValuesPerRow(const std::vector<int> &dims, bool average)
{
    // Each factor is at most 65,535 and the product is at most kMaxSectionValues before each
    // multiply, so the 64-bit product cannot overflow. An empty dims list gives 1.
    long long product = 1;
    for (const int d : dims) {
        product *= d;
        if (product > kMaxSectionValues)
            return kMaxSectionValues + 1; // too many already; keeps the product in range
    }
    // A zero or negative dimension would make the product 0 or negative; e.g. {0} counts as 1.
    if (product < 1)
        product = 1;
    // Doubling comes after the cap, so the result is at most twice kMaxSectionValues and stays in
    // range; e.g. {3, 2} averaged gives 12.
    return average ? product * 2 : product;
}

std::string CheckNewNumeric(const CGcd &gcd, NewNumericFields &fields)
{
    // The name is trimmed in place, so the caller keeps the trimmed name even when the fields are
    // refused. Checks run in the dialog's order, and the first failure is returned.
    fields.name = Trimmed(fields.name);
    if (fields.name.empty())
        return kMsgNameEmpty;
    if (fields.name.find('-') != std::string::npos)
        return kMsgNameDash;
    if (HasBlank(fields.name))
        return kMsgNameBlank;
    if (SectionNameExists(gcd, fields.name))
        return kMsgNameExists;
    if (fields.samples == 0)
        return kMsgSamplesZero;
    if (fields.average && fields.filesInAverage == 0)
        return kMsgFilesZero;
    if (fields.average && fields.filesInAverage > kMaxFilesInAverage)
        return kMsgFilesTooMany;
    for (const int d : fields.dims)
        if (d < 1 || d > kMaxDimension)
            return kMsgDimension;
    const long long perRow = ValuesPerRow(fields.dims, fields.average);
    // For example, 12 values per row over 51 samples gives 612.
    const long long values = perRow * static_cast<long long>(fields.samples);
    // The perRow test also catches the over-limit value ValuesPerRow returns early.
    if (perRow > kMaxSectionValues || values > kMaxSectionValues)
        return platform::formatv("The section is too large: a section can hold at most %d "
                                 "values (dimensions times samples)",
                                 kMaxSectionValues);
    return {};
}

bool IsWritableTextLine(std::string_view line)
{
    return !line.empty() && line.front() != '!' && line.front() != '$';
}

std::string CheckNewTextSection(const CGcd &gcd, std::string &name,
                                const std::vector<std::string> &lines)
{
    // The dash is tested before trimming, so a name refused for it comes back untrimmed; trimming
    // removes no dash, so the outcome is the same either way.
    if (name.find('-') != std::string::npos)
        return kMsgNameDash;
    name = Trimmed(name);
    if (name.empty())
        return kMsgNameEmpty;
    if (HasBlank(name))
        return kMsgNameBlank;
    if (SectionNameExists(gcd, name))
        return kMsgNameExists;
    if (lines.empty())
        return kMsgNoLines;
    return {};
}

RenameCheck CheckSectionName(const CGcd &gcd, const std::string &oldName, std::string &newName,
                             std::string &message)
{
    newName = Trimmed(newName);
    message.clear();
    // A new name that differs from the old one only in case is NoChange before any check runs, so
    // the section's own name is never refused as existing.
    if (platform::equalNoCase(newName, oldName))
        return RenameCheck::NoChange;
    if (newName.empty())
        message = kMsgNameEmpty;
    else if (newName.find('-') != std::string::npos)
        message = kMsgNameDash;
    else if (HasBlank(newName))
        message = kMsgNameBlank;
    else if (SectionNameExists(gcd, newName))
        message = kMsgNameExists;
    return message.empty() ? RenameCheck::Accept : RenameCheck::Refuse;
}

std::unique_ptr<CGcdData> MakeNumericSection(const NewNumericFields &fields)
{
    auto section = std::make_unique<CGcdData>();
    section->SetName(fields.name);
    // CheckNewNumeric keeps filesInAverage at 255 or below and each dimension at 65,535 or below,
    // so these narrowing casts lose nothing for checked fields.
    section->SetAverage(fields.average, static_cast<std::uint8_t>(fields.filesInAverage));
    std::vector<std::uint16_t> dims;
    for (const int d : fields.dims)
        dims.push_back(static_cast<std::uint16_t>(d));
    section->SetDims(std::move(dims));
    // The casts to int hold because checked sizes are at most kMaxSectionValues; a failed
    // allocation yields a null section.
    if (!section->AllocateValues(static_cast<int>(ValuesPerRow(fields.dims, fields.average)),
                                 static_cast<int>(fields.samples)))
        return nullptr;
    // The zero rows are written on the next save.
    section->MarkLinesStale();
    section->BuildTitle();
    section->MakeKey();
    section->CalcRanges();
    return section;
}

std::unique_ptr<CGcdData> MakeTextSection(const std::string &name,
                                          const std::vector<std::string> &lines)
{
    auto section = std::make_unique<CGcdData>();
    section->SetName(name);
    section->SetText(true);
    // One value a row and none held: a text section's rows are its lines.
    section->AllocateValues(1, 0);
    section->SetLines(lines);
    section->BuildTitle();
    section->MakeKey();
    return section;
}

FillResult DeleteAndFill(CGcdData &section, const std::vector<int> &selected)
{
    const int n = section.GetRows();
    if (section.IsText() || n < 2)
        return FillResult::Nothing;
    // Flags drop duplicate and out-of-range selections, so count is the number of distinct rows
    // chosen; e.g. 5 rows with {1, 1, 7} chosen gives a count of 1.
    std::vector<char> chosen(static_cast<std::size_t>(n), 0);
    int count = 0;
    for (const int s : selected)
        if (s >= 0 && s < n && !chosen[static_cast<std::size_t>(s)]) {
            chosen[static_cast<std::size_t>(s)] = 1;
            ++count;
        }
    if (count == 0)
        return FillResult::Nothing;
    // A spline needs at least two knots, so 5 rows with 4 chosen is refused.
    if (n - count < 2)
        return FillResult::TooFewKnots;
    // y2 has one slot per knot and is reused for every column.
    std::vector<float> x, y, y2(static_cast<std::size_t>(n - count));
    x.reserve(y2.size());
    y.reserve(y2.size());
    for (int c = 0; c < section.GetColumnCount(); ++c) {
        x.clear();
        y.clear();
        for (int i = 0; i < n; ++i)
            if (!chosen[static_cast<std::size_t>(i)]) {
                // The knots' x values are the row indexes of the rows that are not chosen, so gaps
                // in x mark the rows being filled.
                x.push_back(static_cast<float>(i));
                y.push_back(section.GetValue(i, c));
            }
        common::ComputeSpline(x, y, 0.0f, 0.0f, y2);
        for (int i = 0; i < n; ++i) {
            if (!chosen[static_cast<std::size_t>(i)])
                continue;
            float value = 0.0f;
            // When interpolation fails, the row keeps its old value.
            if (common::InterpolateSpline(x, y, y2, static_cast<float>(i), value))
                section.SetValue(i, c, platform::formatFixed(value, 8));
        }
    }
    // The rows' text lines are rewritten from the new values, and the ranges used for plotting are
    // recomputed.
    section.MarkLinesStale();
    section.CalcRanges();
    return FillResult::Filled;
}

PaneKind PaneFor(const CGcdData *section, bool plots)
{
    // Only a numeric section of at least two rows is plotted, and only when plots are on; a null
    // or text section shows in the table.
    if (section && !section->IsText() && section->GetRows() > 1 && plots)
        return PaneKind::Plot;
    return PaneKind::Table;
}

void KeepWindow(int &first, int &last, int samples)
{
    // With 51 samples, 10..20 and 0..50 are kept, while 20..60 becomes 0..50. A section of one
    // sample always resets to 0..0.
    if (first >= 0 && first < samples - 1 && last > 0 && last <= samples - 1 && first < last)
        return;
    first = 0;
    last = samples - 1;
}

int ColumnWidthFromText(const std::optional<std::string> &text)
{
    // Missing text reads as "250", which is in range; text like "abc" reads 0 and gives 300.
    const int width = platform::atoi(text ? std::string_view(*text) : std::string_view("250"));
    return width < 25 || width > 1000 ? 300 : width;
}

std::string ColumnWidthKey(int mode, int col)
{
    // For example, mode 2 and column 3 give "list23".
    return platform::formatv("list%d%d", mode, col);
}

} // namespace stavlo
