// What the C3D window shows of a file, as plain data: the tree's items, the tables of the right
// pane, the event column of the sample tables and the texts of the group and parameter panels.
// The views put these into their controls; the rules are kept here so they can be checked
// without a window.
#pragma once

#include "kinora/app/KinoraLists.h"
#include "kinora/app/KinoraPanes.h"
#include "kinora/models/CC3d.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kinora {

// The selection kinds of a C3D window.
enum SelKind : int {
    SEL_NONE = 0,
    SEL_HEADER = 1,
    SEL_EVENTS = 2,
    SEL_ANALOG = 3,
    SEL_POINT = 4,
    SEL_GROUP = 5,
    SEL_PARAM = 6,
};

// What a tree item stands for. The kind and the index are kept apart, so that a file of a
// thousand parameters or channels still names the right object.
enum class C3dItemKind : std::uint32_t {
    None = 0,
    Header = 1,
    Events = 2,
    AnalogFolder = 3,
    PointFolder = 4,
    Group = 1000,
    Param = 2000,
    Channel = 3000,
    Point = 4000,
};

struct C3dItemData
{
    C3dItemKind kind = C3dItemKind::None;
    int index = 0;
    bool operator==(const C3dItemData &) const = default;
};

// The tree item's data word: the kind in the high half, the index in the low half.
std::uint64_t EncodeItemData(C3dItemData data);
C3dItemData DecodeItemData(std::uint64_t word);

// What selecting a tree item does: the view the right pane shows and the selection it makes.
struct C3dSelection
{
    C3dPane pane = C3dPane::Table;
    int selKind = SEL_NONE;
    std::optional<int> selIndex; // none: the index is left as it was
    bool wholeRecord = false;    // the plots' range becomes the shown record's whole length
    bool operator==(const C3dSelection &) const = default;
};

// The selection of a tree item, or none for an item that names nothing in the file. A channel
// or point shows as plots when plots is set, else as its table.
std::optional<C3dSelection> SelectionOf(C3dItemData data, const CC3d &c3d, bool plots);

struct C3dTreeItem
{
    std::string text;
    int image = 0;
    int parent = -1; // index of the parent in the list; -1 for the root
    C3dItemData data;
};

// The tree's items in insertion order: header, events, the channels under "Analog Data", the
// points under "Video Data", then every group with its parameters.
std::vector<C3dTreeItem> BuildC3dTree(const CC3d &c3d);

// The tables of a C3D window (the sample tables are not kept as cells: their rows are made on
// demand).
ListTable BuildHeaderTable(const CC3d &c3d);
ListTable BuildEventTable(const CC3d &c3d);
ListTable BuildChannelTable(const CC3d &c3d);
ListTable BuildPointTable(const CC3d &c3d);

// The headings of a sample table: "Frame", "Event", then "SF1".."SFn" of a channel or
// "X", "Y", "Z", "Residual", "Mask" of a point.
std::vector<std::string> ChannelSampleHeadings(const CC3d &c3d);
std::vector<std::string> PointSampleHeadings();

// The cells of one row (a frame index from 0) of a channel's or a point's sample table; the
// event column is given, as made by BuildEventColumn.
std::vector<std::string> ChannelSampleRow(const CC3d &c3d, int channel, int frame, bool scale,
                                          const std::string &event);
std::vector<std::string> PointSampleRow(const CC3d &c3d, int point, int frame, bool scale,
                                        const std::string &event);

// The row of a frame table that an event time falls in: time x frame rate - (first frame - 1),
// truncated toward zero (time x frame rate as common::c3dTimeTimesRate reads it), or -1 when that
// is no row of a table of rows rows (a time that is no number, or far outside the file, included).
int EventRow(double time, float frameRate, int firstFrame, int rows);

// The "Event" texts of a sample table of rows rows: the labels of the displayed header events,
// then the texts of the parameter events, joined by commas where several fall in one row.
std::vector<std::string> BuildEventColumn(const CC3d &c3d, int rows);

// How many columns Copy takes of a table shown for the selection (0: nothing is copied).
int CopyColumnCount(const CC3d &c3d, int selKind, int selIndex);

// The group panel's fields and the parameter panel's description block.
struct C3dGroupFields
{
    std::string name;
    std::string number;
    std::string description;
    bool locked = false;
};
C3dGroupFields GroupPanelFields(const CGroup &group);
std::string ParamPanelText(const CParam &param);

} // namespace kinora
