// What the C3D window shows of a file.
#include "kinora/app/C3dViewRules.h"

#include "common/C3dHeader.h"

#include "platform/base/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace kinora {

using platform::format;

// Packs the kind into the high 32 bits and the index, cast to 32 bits unsigned, into the low 32
// bits, so a negative index keeps its bit pattern; {Param, 5} becomes 2000 × 2^32 + 5.
std::uint64_t EncodeItemData(C3dItemData data)
{
    return (std::uint64_t(data.kind) << 32) | std::uint32_t(data.index);
}

// Reverses EncodeItemData; a high half that names no known kind decodes to the default {None, 0},
// so a foreign or stale word selects nothing.
C3dItemData DecodeItemData(std::uint64_t word)
{
    const auto kind = static_cast<std::uint32_t>(word >> 32);
    // Going through the unsigned 32-bit value first brings an index stored as -1 (all low bits
    // set) back as -1.
    const auto index = static_cast<std::int32_t>(static_cast<std::uint32_t>(word));
    switch (static_cast<C3dItemKind>(kind)) {
    case C3dItemKind::Header:
    case C3dItemKind::Events:
    case C3dItemKind::AnalogFolder:
    case C3dItemKind::PointFolder:
    case C3dItemKind::Group:
    case C3dItemKind::Param:
    case C3dItemKind::Channel:
    case C3dItemKind::Point:
        return {static_cast<C3dItemKind>(kind), index};
    case C3dItemKind::None:
        break;
    }
    return {};
}

namespace {

// How a tree item's kind selects: the pane, the selection kind, what becomes of the index, and
// for an item that stands for one object of the file, how many of those there are.
enum class IndexRule { Keep, Whole, Item };
// One row of kSelectionRules; record marks a channel or point, whose pane depends on whether plots
// are wanted.
struct SelectionRule
{
    C3dItemKind kind;
    C3dPane pane; // a channel or point: the record's pane (plots or table)
    int selKind;
    IndexRule index;
    bool record;
    // The number of objects an Item index must stay below; null where the index is not checked.
    std::size_t (*count)(const CC3d &);
};

std::size_t GroupCount(const CC3d &c3d)
{
    return c3d.GetGroups().size();
}
std::size_t ParamCount(const CC3d &c3d)
{
    return c3d.GetParams().size();
}
std::size_t ChannelCount(const CC3d &c3d)
{
    return c3d.GetAnalogChannels();
}
std::size_t PointCount(const CC3d &c3d)
{
    return c3d.GetPoints();
}

// One row for each kind but None; SelectionOf takes the first row whose kind matches.
constexpr SelectionRule kSelectionRules[] = {
    {C3dItemKind::Header, C3dPane::Table, SEL_HEADER, IndexRule::Keep, false, nullptr},
    {C3dItemKind::Events, C3dPane::Table, SEL_EVENTS, IndexRule::Keep, false, nullptr},
    {C3dItemKind::AnalogFolder, C3dPane::Table, SEL_ANALOG, IndexRule::Whole, false, nullptr},
    {C3dItemKind::PointFolder, C3dPane::Table, SEL_POINT, IndexRule::Whole, false, nullptr},
    {C3dItemKind::Group, C3dPane::Group, SEL_GROUP, IndexRule::Item, false, GroupCount},
    {C3dItemKind::Param, C3dPane::Param, SEL_PARAM, IndexRule::Item, false, ParamCount},
    {C3dItemKind::Channel, C3dPane::Plots, SEL_ANALOG, IndexRule::Item, true, ChannelCount},
    {C3dItemKind::Point, C3dPane::Plots, SEL_POINT, IndexRule::Item, true, PointCount},
};

} // namespace

std::optional<C3dSelection> SelectionOf(C3dItemData data, const CC3d &c3d, bool plots)
{
    for (const SelectionRule &rule : kSelectionRules) {
        if (rule.kind != data.kind)
            continue;
        // An Item index must name an existing object: index 3 in a file of 3 groups, or any
        // negative index, gives no selection.
        if (rule.count && (data.index < 0 || std::size_t(data.index) >= rule.count(c3d)))
            return std::nullopt;
        C3dSelection selection;
        // A channel or point falls back to its sample table when plots is false; other kinds
        // always use their own pane.
        selection.pane = rule.record && !plots ? C3dPane::Table : rule.pane;
        selection.selKind = rule.selKind;
        // Keep leaves selIndex empty, so the current index stays; Whole sets -1, the value
        // CopyColumnCount reads as the list of all channels or points.
        if (rule.index == IndexRule::Whole)
            selection.selIndex = -1;
        else if (rule.index == IndexRule::Item)
            selection.selIndex = data.index;
        selection.wholeRecord = rule.record;
        return selection;
    }
    // None, or a kind with no row, names nothing.
    return std::nullopt;
}

namespace {

// The strings of a character parameter group:name, or none.
const std::vector<std::string> *LabelStrings(const CC3d &c3d, std::string_view group)
{
    // The index is range-checked here because a missing parameter can come back as any value
    // outside the list.
    const int index = c3d.GetParameterIndex(group, "LABELS");
    if (index < 0 || index >= int(c3d.GetParams().size()))
        return nullptr;
    const CParam &param = c3d.GetParams()[std::size_t(index)];
    // Only a character LABELS parameter gives texts; any other type leaves the items with their
    // numbered names.
    return param.m_nType == PARAM_CHAR ? &param.m_arStrings : nullptr;
}

// Item i is numbered from 1 in its text: "CHAN %03d" gives "CHAN 001". It keeps the 0-based index
// i in its data. Its text is replaced by label i when there are enough labels, so with 2 labels
// and 4 channels the last two stay numbered.
void AddNumberedItems(std::vector<C3dTreeItem> &items, int parent, int count, const char *fmt,
                      const std::vector<std::string> *labels, int image, C3dItemKind kind)
{
    for (int i = 0; i < count; ++i) {
        std::string text = format(fmt, {i + 1});
        if (labels && std::size_t(i) < labels->size())
            text = (*labels)[std::size_t(i)];
        items.push_back({std::move(text), image, parent, {kind, i}});
    }
}

} // namespace

std::vector<C3dTreeItem> BuildC3dTree(const CC3d &c3d)
{
    std::vector<C3dTreeItem> items;
    items.push_back({"Header Information", 0, -1, {C3dItemKind::Header, 0}});
    items.push_back({"Events", 1, -1, {C3dItemKind::Events, 0}});
    items.push_back({"Analog Data", 4, -1, {C3dItemKind::AnalogFolder, 0}});
    // The parent is the folder item that was just pushed.
    AddNumberedItems(items, int(items.size()) - 1, c3d.GetAnalogChannels(), "CHAN %03d",
                     LabelStrings(c3d, "ANALOG"), 5, C3dItemKind::Channel);
    items.push_back({"Video Data", 4, -1, {C3dItemKind::PointFolder, 0}});
    AddNumberedItems(items, int(items.size()) - 1, c3d.GetPoints(), "MRK %03d",
                     LabelStrings(c3d, "POINT"), 6, C3dItemKind::Point);
    // Each group is a root item whose position is taken before the push, so its parameters can
    // name it as parent.
    for (std::size_t g = 0; g < c3d.GetGroups().size(); ++g) {
        const CGroup &group = c3d.GetGroups()[g];
        const int parent = int(items.size());
        items.push_back({group.m_strName, 2, -1, {C3dItemKind::Group, int(g)}});
        // A parameter matches by the magnitude of the group's number, so a group stored with a
        // negative number still collects its parameters.
        const int number = std::abs(group.m_nNumber);
        // Every group scans the whole parameter list, so a parameter whose group number matches no
        // group is not placed in the tree.
        for (std::size_t p = 0; p < c3d.GetParams().size(); ++p) {
            const CParam &param = c3d.GetParams()[p];
            if (param.m_nGroupNumber == number)
                items.push_back({param.m_strName, 3, parent, {C3dItemKind::Param, int(p)}});
        }
    }
    return items;
}

ListTable BuildHeaderTable(const CC3d &c3d)
{
    const char *formats[] = {"No Format Found", "PC Format", "DEC Format", "SGI Format"};
    // A file type above 3 shows as "No Format Found".
    const char *fileFormat = c3d.GetFileType() <= 3 ? formats[c3d.GetFileType()] : formats[0];
    auto u = [](unsigned v) { return format("%d", {v}); };
    ListTable table;
    table.headings = {"Header Item", "Data"};
    table.rows = {
        {"First Parameter", u(c3d.GetParamStart())},
        {"Number of Markers", u(c3d.GetPoints())},
        {"Analog Channels", u(c3d.GetAnalogChannels())},
        {"First Frame", u(c3d.GetFirstFrame())},
        {"Last Frame", u(c3d.GetLastFrame())},
        {"Video Sampling Rate", format("%.2f", {c3d.GetFrameRate()})},
        {"Analog Sampling Rate",
         format("%.2f", {double(c3d.GetAVRatio()) * double(c3d.GetFrameRate())})},
        {"Scale Factor", format("%.2f", {c3d.GetScale()})},
        {"Start Record", c3d.GetParameterText("Point", "Data_Start", 0, 0)},
        {"Maximum Interpolation Gap", u(static_cast<std::uint16_t>(c3d.GetMaxGap()))},
        {"C3D File Format", fileFormat},
        {"C3D File Integer Type", c3d.IsSigned() ? "Signed" : "Unsigned"},
        {"Analog Data Format", c3d.IsIntegerData() ? "Integer" : "Real"},
    };
    return table;
}

ListTable BuildEventTable(const CC3d &c3d)
{
    ListTable table;
    table.headings = {"Label", "Time", "Selection"};
    // Every event is listed, hidden ones included; the display flag only fills the Selection
    // column.
    for (const CEvent &event : c3d.GetEvents())
        table.rows.push_back(
            {event.m_strLabel, format("%.2f", {event.m_fTime}), event.m_bDisplay ? "ON" : "OFF"});
    return table;
}

ListTable BuildChannelTable(const CC3d &c3d)
{
    ListTable table;
    table.headings = {"Channel", "Label", "Description", "Offset", "Scale", "Units"};
    for (int i = 0; i < c3d.GetAnalogChannels(); ++i)
        table.rows.push_back({format("Channel %02d", {i + 1}),
                              c3d.GetParameterText("Analog", "LABELS", i, 0),
                              c3d.GetParameterText("Analog", "DESCRIPTIONS", i, 0),
                              c3d.GetParameterText("Analog", "OFFSET", i, 0),
                              c3d.GetParameterText("Analog", "SCALE", i, 4),
                              c3d.GetParameterText("Analog", "UNITS", i, 0)});
    return table;
}

ListTable BuildPointTable(const CC3d &c3d)
{
    ListTable table;
    table.headings = {"Marker", "Label", "Description"};
    for (int i = 0; i < c3d.GetPoints(); ++i)
        table.rows.push_back({format("Marker %02d", {i + 1}),
                              c3d.GetParameterText("Point", "LABELS", i, 0),
                              c3d.GetParameterText("Point", "DESCRIPTIONS", i, 0)});
    return table;
}

std::vector<std::string> ChannelSampleHeadings(const CC3d &c3d)
{
    std::vector<std::string> headings{"Frame", "Event"};
    // One heading for each analog sample in a frame: a ratio of 4 gives SF1 to SF4.
    for (int k = 1; k <= c3d.GetAVRatio(); ++k)
        headings.push_back(format("SF%d", {k}));
    return headings;
}

std::vector<std::string> PointSampleHeadings()
{
    return {"Frame", "Event", "X", "Y", "Z", "Residual", "Mask"};
}

std::vector<std::string> ChannelSampleRow(const CC3d &c3d, int channel, int frame, bool scale,
                                          const std::string &event)
{
    std::vector<std::string> row;
    row.reserve(2 + c3d.GetAVRatio());
    // The shown frame number is the file's first frame plus the 0-based row, so first frame 10 and
    // row 0 show "10".
    row.push_back(format("%.0f", {double(c3d.GetFirstFrame()) + frame}));
    row.push_back(event);
    float offset = 0.0f;
    float factor = 1.0f;
    // A channel with no analog record is read with offset 0 and factor 1.
    if (channel >= 0 && std::size_t(channel) < c3d.GetAnalog().size()) {
        offset = c3d.GetAnalog()[std::size_t(channel)].m_fOffset;
        factor = c3d.GetAnalog()[std::size_t(channel)].m_fScale;
    }
    for (int k = 1; k <= c3d.GetAVRatio(); ++k) {
        // Samples of a frame are consecutive: frame 3 at ratio 4 reads samples 12 to 15. The
        // 64-bit product keeps a long record from overflowing int.
        const std::int64_t sample = std::int64_t(frame) * c3d.GetAVRatio() + k - 1;
        const float value = c3d.GetAnalogValue(channel, sample, offset, factor, scale);
        // Whole raw values are truncated toward zero (format saturates what no int holds).
        row.push_back(scale ? format("%.6f", {value}) : format("%d", {double(value)}));
    }
    return row;
}

std::vector<std::string> PointSampleRow(const CC3d &c3d, int point, int frame, bool scale,
                                        const std::string &event)
{
    std::vector<std::string> row;
    row.reserve(7);
    row.push_back(format("%.0f", {double(c3d.GetFirstFrame()) + frame}));
    row.push_back(event);
    // A point with no 3D record shows 0 in all three coordinates.
    const CVideo *video = point >= 0 && std::size_t(point) < c3d.GetPoints3d().size()
                              ? &c3d.GetPoints3d()[std::size_t(point)]
                              : nullptr;
    const bool integer = c3d.IsIntegerData();
    // Only integer data is multiplied by the file's scale, and only when scaling is on; unscaled
    // integer data shows whole numbers.
    const float factor = integer && scale ? c3d.GetScale() : 1.0f;
    const char *fmt = integer && !scale ? "%.0f" : "%.6f";
    for (int c = 0; c < 3; ++c) {
        const float value = video ? video->GetCoordinate(frame, c, factor, integer) : 0.0f;
        row.push_back(format(fmt, {value}));
    }
    std::string mask;
    // GetPointMask returns the residual and writes the mask text into mask.
    const float residual = c3d.GetPointMask(point, frame, mask);
    row.push_back(format("%.4f", {residual}));
    row.push_back(mask);
    return row;
}

int EventRow(double time, float frameRate, int firstFrame, int rows)
{
    // For example, a time of 1.234 s at 100 Hz with first frame 21 gives 123.4 - 20 = 103.4, which
    // truncates to row 103.
    const double r = common::c3dTimeTimesRate(time, double(frameRate)) - (double(firstFrame) - 1.0);
    // Infinity or NaN is rejected before any conversion to int, which would be undefined for such
    // values.
    if (!std::isfinite(r))
        return -1;
    const double whole = std::trunc(r);
    // The bounds are compared in double, so a value too large for int is never converted.
    if (whole < 0.0 || whole >= double(rows))
        return -1;
    return int(whole);
}

namespace {

void AppendEventText(std::string &cell, const std::string &text)
{
    if (!cell.empty())
        cell += ',';
    cell += text;
}

} // namespace

std::vector<std::string> BuildEventColumn(const CC3d &c3d, int rows)
{
    // A negative row count gives an empty column, and EventRow then finds no row for any time.
    std::vector<std::string> column(std::size_t(rows > 0 ? rows : 0));
    for (const CEvent &event : c3d.GetEvents()) {
        // Hidden header events are skipped, while parameter events are always placed.
        if (!event.m_bDisplay)
            continue;
        const int r = EventRow(event.m_fTime, c3d.GetFrameRate(), c3d.GetFirstFrame(), rows);
        if (r >= 0)
            AppendEventText(column[std::size_t(r)], event.m_strLabel);
    }
    for (const CParamEvent &event : c3d.GetParamEvents()) {
        const int r = EventRow(event.m_dTime, c3d.GetFrameRate(), c3d.GetFirstFrame(), rows);
        if (r >= 0)
            AppendEventText(column[std::size_t(r)],
                            event.m_strLabel + " " + event.m_strDescription);
    }
    return column;
}

int CopyColumnCount(const CC3d &c3d, int selKind, int selIndex)
{
    switch (selKind) {
    case SEL_HEADER:
        return 2;
    case SEL_EVENTS:
        return 3;
    case SEL_ANALOG:
        // A selIndex below 0 is the list of all channels, with 6 columns; a single channel copies
        // Frame, Event and one column for each sample of a frame.
        return selIndex < 0 ? 6 : c3d.GetAVRatio() + 2;
    case SEL_POINT:
        return selIndex < 0 ? 3 : 5;
    default:
        // Groups, parameters and no selection copy nothing.
        return 0;
    }
}

C3dGroupFields GroupPanelFields(const CGroup &group)
{
    // The number is formatted as signed, so a negative group number shows with its sign.
    return {group.m_strName, format("%d", {group.m_nNumber}), group.m_strDescription,
            group.m_bLocked};
}

std::string ParamPanelText(const CParam &param)
{
    std::string text = param.m_strName + "\r\n" + param.m_strDescription + "\r\n";
    text += param.m_bLocked ? "Locked Parameter\r\n" : "Un Locked Parameter\r\n";
    text += format("Dimensions: %d (", {int(param.m_nDims)});
    // Sizes are listed up to both the declared count and the stored sizes: 2 dimensions stored as
    // {3, 4} give "Dimensions: 2 (3, 4)".
    for (std::size_t i = 0; i < param.m_nDims && i < param.m_pDims.size(); ++i)
        text += format(i == 0 ? "%d" : ", %d", {int(param.m_pDims[i])});
    text += ")\r\nData Type: ";
    switch (param.m_nType) {
    case PARAM_BYTE:
        text += "Byte";
        break;
    case PARAM_INTEGER:
        text += "Integer";
        break;
    case PARAM_REAL:
        text += "Real";
        break;
    case PARAM_CHAR:
        text += "Character";
        break;
    // An unknown type leaves "Data Type: " with nothing after it.
    default:
        break;
    }
    return text;
}

} // namespace kinora
