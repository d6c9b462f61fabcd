// The DST/GCD and PRM windows' rules.
#include "kinora/app/DstViewRules.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kinora {

SampleWindow CarryOverWindow(SampleWindow window, int rows, const CGcdData *previous)
{
    // No previous section, or a text one, counts as the same length.
    const bool sameLength = !previous || previous->IsText() || previous->GetRowCount() == rows;
    if (!sameLength)
        return {0, std::max(rows - 1, 0)};
    return ValidatePlotWindow(window, rows);
}

ValueSpan WidenFlatSpan(ValueSpan span)
{
    if (!std::isfinite(span.top) || !std::isfinite(span.bottom))
        return {1.0, -1.0};
    if (span.top < span.bottom)
        std::swap(span.top, span.bottom);
    if (span.top - span.bottom > 0.0)
        return span;
    // A flat column: a tenth of its value either side (one unit for zero), so that the line
    // sits in the middle of its plot.
    const double value = span.top;
    // Example: a flat 50 becomes 55 to 45; a flat -20 becomes -18 to -22.
    const double half = value != 0.0 ? std::fabs(value) * 0.1 : 1.0;
    return {value + half, value - half};
}

ValueSpan PlotValueSpan(const CGcdData &section, int column, float zoom)
{
    double minimum = 0.0;
    double maximum = 0.0;
    // A column outside the ranges keeps 0 to 0, which widens to 1 to -1.
    if (column >= 0 && std::size_t(column) < section.GetRanges().size()) {
        minimum = section.GetRanges()[std::size_t(column)].fMin;
        maximum = section.GetRanges()[std::size_t(column)].fMax;
    }
    // A single row spans 0 to its value: 5 gives 0 to 5, and -3 gives -3 to 0.
    if (section.GetRowCount() == 1) {
        const double value = section.GetValue(0, column);
        minimum = value > 0.0 ? 0.0 : value;
        maximum = value > 0.0 ? value : 0.0;
    }
    // The section's own range ignores the zoom.
    if (section.IsUserRange())
        return WidenFlatSpan({section.GetUserMax(), section.GetUserMin()});
    const double mid = (maximum + minimum) / 2.0;
    const double z = zoom > 0.0f && std::isfinite(zoom) ? zoom : 1.0;
    // Example: range 0 to 100 at zoom 2: mid 50, half 25, so the span is 75 to 25.
    const double half = (maximum - minimum) / (2.0 * z);
    return WidenFlatSpan({mid + half, mid - half});
}

int ValueToY(double value, const ValueSpan &span, double top, double bottom)
{
    const double range = span.top - span.bottom;
    double y = bottom;
    // Example: span 0 to 10, top 0, bottom 100: a value of 2.5 maps to 75.
    if (range > 0.0 && std::isfinite(value))
        y = bottom - (value - span.bottom) * (bottom - top) / range;
    else if (std::isfinite(value) == false)
        y = (top + bottom) / 2.0;
    // The value is clamped first and then truncated toward zero.
    y = std::clamp(y, std::min(top, bottom), std::max(top, bottom));
    return static_cast<int>(y);
}

std::string ValueAxisText(double value, bool real)
{
    const double magnitude = std::fabs(value);
    if (real)
        return platform::formatv(magnitude > 1000.0 || magnitude < 0.0001 ? "%.2g" : "%.3f", value);
    return platform::formatv(magnitude > 1000.0 ? "%.2g" : "%.0f", value);
}

std::vector<SampleLabel> SampleLabels(SampleWindow window, double left, double width, int base)
{
    std::vector<SampleLabel> labels;
    if (window.last < window.first)
        return labels;
    // At most 11 labels. A one-sample window gets a single label at left.
    const int count = std::min(11, window.last - window.first + 1);
    if (count == 1) {
        labels.push_back({left, platform::formatv("%.0f", double(window.first + base))});
        return labels;
    }
    const double span = window.last - window.first;
    for (int i = 0; i < count; ++i) {
        const double x = left + i * width / (count - 1);
        // Samples between labels can be fractional and are rounded by "%.0f". Example: window
        // 0..99, base 1: the second label is 10.9, written as "11".
        const double sample = window.first + i * span / (count - 1) + base;
        labels.push_back({x, platform::formatv("%.0f", sample)});
    }
    return labels;
}

PlotStack StackPlots(float paneHeight, int plots, float minPlotSizeInches, int pixelsPerInch)
{
    PlotStack stack;
    stack.plots = std::max(plots, 0);
    if (stack.plots == 0)
        return stack;
    // One 3-pixel gap between each pair of plots.
    const float gaps = 3.0f * float(stack.plots) - 3.0f;
    // Example: pane 600, 4 plots: (600 - 9) / 4 = 147.75 each, unless the minimum size is larger.
    stack.plotHeight = (paneHeight - gaps) / float(stack.plots);
    const float minimum = minPlotSizeInches * float(pixelsPerInch);
    if (stack.plotHeight < minimum)
        stack.plotHeight = minimum;
    // The negated test also catches a NaN height.
    if (!(stack.plotHeight > 1.0f))
        stack.plotHeight = 1.0f;
    stack.neededHeight = float(stack.plots) * stack.plotHeight + gaps;
    if (stack.neededHeight > paneHeight) {
        const double over = double(stack.neededHeight) - double(paneHeight);
        // The scroll range is capped so that the conversion to int cannot overflow.
        stack.scrollRange = over < 2.0e9 ? int(over) : 2000000000;
    }
    return stack;
}

int ShownPlotCount(const CGcdData &section, int column)
{
    return column >= 0 ? 1 : std::max(section.GetColumnCount(), 0);
}

std::optional<PictureSize> CopiedPictureSize(int plots)
{
    // The bound keeps 205 x plots + 45 within int.
    if (plots < 1 || plots > (std::numeric_limits<int>::max() - 45) / 205)
        return std::nullopt;
    return PictureSize{510, 205 * plots + 45};
}

int PrintedPageCount(int columns, int plotsPerPage)
{
    // Zero or one column still prints one page.
    if (columns <= 1)
        return 1;
    const int n = std::max(plotsPerPage, 1);
    // Rounds up: 10 columns at 4 a page make 3 pages.
    return (columns + n - 1) / n;
}

ListTable SectionListTable(const CGcd &gcd)
{
    ListTable table;
    table.headings = {"Sections"};
    // The first row is the file's own header, then one row per section.
    table.rows.push_back({gcd.GetHeader()});
    for (const auto &section : gcd.GetSections())
        table.rows.push_back({section->GetHeader()});
    return table;
}

ListTable TextSectionTable(const CGcdData &section)
{
    ListTable table;
    table.headings = {"Data"};
    for (const std::string_view line : section.GetLines())
        table.rows.push_back({std::string(line)});
    return table;
}

std::vector<std::string> NumericHeadings(const CGcdData &section)
{
    std::vector<std::string> headings;
    // A negative column count gives no headings.
    const int d = std::max(section.GetColumnCount(), 0);
    for (int c = 1; c <= d; ++c)
        headings.push_back(platform::formatv("Data %d", c));
    if (section.IsAverage())
        for (int c = 1; c <= d; ++c)
            headings.push_back(platform::formatv("Avg Data %d", c));
    return headings;
}

std::vector<std::string> NumericRow(const CGcdData &section, int row)
{
    const int d = std::max(section.GetColumnCount(), 0);
    // An averaged section has a second set of d cells after the data, matching NumericHeadings.
    const int cells = section.IsAverage() ? 2 * d : d;
    std::vector<std::string> values;
    values.reserve(std::size_t(cells));
    for (int c = 0; c < cells; ++c)
        values.push_back(platform::formatFixed(section.GetValue(row, c), 6));
    return values;
}

int CopiedCellCount(const CGcdData *section)
{
    // A text section, or the section list, copies one cell per row.
    if (!section || section->IsText())
        return 1;
    const int d = std::max(section->GetColumnCount(), 0);
    return section->IsAverage() ? 2 * d : d;
}

std::vector<C3dTreeItem> BuildPrmTree(const CParFile &file)
{
    std::vector<C3dTreeItem> items;
    for (std::size_t g = 0; g < file.GetGroups().size(); ++g) {
        const CGroup &group = *file.GetGroups()[g];
        // The group's index in items, which its parameters point to as their parent.
        const int parent = int(items.size());
        items.push_back({group.m_strName, 2, -1, {C3dItemKind::Group, int(g)}});
        // A negative group number is matched by its magnitude. Every parameter is scanned for each
        // group: one with no matching group is left out, and one whose number matches several
        // groups appears under each of them.
        const int number = group.m_nNumber < 0 ? -group.m_nNumber : group.m_nNumber;
        for (std::size_t p = 0; p < file.GetParams().size(); ++p) {
            const CParam &param = *file.GetParams()[p];
            if (param.m_nGroupNumber == number)
                items.push_back({param.m_strName, 3, parent, {C3dItemKind::Param, int(p)}});
        }
    }
    return items;
}

std::vector<std::vector<std::string>> GroupPropertyRows(const CGroup &group)
{
    return {{"Name", group.m_strName},
            {"Description", group.m_strDescription},
            {"Number", platform::formatInt(group.m_nNumber)},
            {"Locked?", group.m_bLocked ? "Yes" : "No"}};
}

std::vector<std::vector<std::string>> ParamPropertyRows(const CParam &param)
{
    std::vector<std::vector<std::string>> rows = {
        {"Name", param.m_strName},
        {"Description", param.m_strDescription},
        {"Number", platform::formatInt(param.m_nGroupNumber)},
        {"Locked?", param.m_bLocked ? "Yes" : "No"},
        {"", ""},
        {"Dimensions", platform::formatInt(param.m_nDims)}};
    // The rows stop at m_nDims or at the stored dimensions, whichever is fewer.
    for (int d = 0; d < int(param.m_nDims) && std::size_t(d) < param.m_pDims.size(); ++d)
        rows.push_back({platform::formatv("Dimension %d", d + 1),
                        platform::formatInt(param.m_pDims[std::size_t(d)])});
    rows.push_back({"", ""});
    for (int e = 0; e < param.m_nElements; ++e)
        rows.push_back({platform::formatv("Data %d", e + 1), param.GetValueText(e, 6, true)});
    return rows;
}

bool IsPlotSizeAccepted(float inches)
{
    // Written so that a value that is not a number is refused too.
    return inches >= 0.25f && inches <= 5.0f;
}

std::string PlotSizeMessage()
{
    return platform::formatv("The plot size has to be between %.2f and %.2f inches", 0.25, 5.0);
}

} // namespace kinora
