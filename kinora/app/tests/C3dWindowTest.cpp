// The C3D window: what the tree, the tables and the panels show of real and built files, the
// right pane switching with the selection and the Plots switch, copying rows, switching events,
// and Save leaving the file alone.
#include "kinora/app/C3dPlotRules.h"
#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CC3dPanels.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "common/ListRowsText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/Text.h"
#include "testing/C3dBuilder.h"
#include "testing/WindowShots.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kinora;
using namespace platform;

namespace {

// --- Rules without a window -------------------------------------------------------------------

TEST(C3dViewRules, ItemData_KeepsKindAndIndexApart)
{
    // Each case is encoded and then decoded, and must come back unchanged. The kinds sit next to
    // small, zero and large indexes, up to 65535, so any bleeding of an index into the kind, or
    // the other way, shows up as a failed round trip.
    const struct
    {
        C3dItemData data;
    } cases[] = {
        {{C3dItemKind::Header, 0}},       {{C3dItemKind::Events, 0}},
        {{C3dItemKind::AnalogFolder, 0}}, {{C3dItemKind::Group, 0}},
        {{C3dItemKind::Group, 1500}},     {{C3dItemKind::Param, 999}},
        {{C3dItemKind::Param, 1000}},     {{C3dItemKind::Param, 2500}},
        {{C3dItemKind::Channel, 1200}},   {{C3dItemKind::Point, 65535}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeItemData(EncodeItemData(c.data)), c.data) << c.data.index;
    // A word that names no kind selects nothing.
    EXPECT_EQ(DecodeItemData(std::uint64_t(7) << 32).kind, C3dItemKind::None);
    // An all-zero word decodes to no kind, so an item that never had data attached selects
    // nothing.
    EXPECT_EQ(DecodeItemData(0).kind, C3dItemKind::None);
}

// EventRow maps an event time to a zero-based table row, or -1 when there is none. Traced on these
// cases: 0.055 s at 100 Hz from frame 1 is 5.5 frames in, truncated to row 5. Time 0 with a first
// frame of 5 lands four frames before the record and gives -1. A time of 0.1 s reaches row 10 of
// 10 rows and gives -1. NaN, ±1e30, an infinite rate and an empty table all give -1, rather than
// an out-of-range cast.
TEST(C3dViewRules, EventRow_IsCheckedBeforeItBecomesAnInteger)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double time;
        float rate;
        int first;
        int rows;
        // The expected row; -1 means the time names no row of the table.
        int row;
    } cases[] = {
        {0.0, 100.0f, 1, 10, 0},   // time 0 in a file starting at frame 1: the first row
        {0.055, 100.0f, 1, 10, 5}, // truncated toward zero
        {0.099, 100.0f, 1, 10, 9},  {0.1, 100.0f, 1, 10, -1}, // past the last row
        {0.0, 100.0f, 5, 10, -1},                             // before the first frame
        {-0.005, 100.0f, 1, 10, 0},                           // -0.5 truncates to row 0
        {nan, 100.0f, 1, 10, -1},   {1e30, 100.0f, 1, 10, -1},
        {-1e30, 100.0f, 1, 10, -1}, {0.5, std::numeric_limits<float>::infinity(), 1, 10, -1},
        {0.0, 100.0f, 1, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EventRow(c.time, c.rate, c.first, c.rows), c.row) << c.time;
}

// Builds a record with 2 points, 2 analog channels and 2 samples per frame, numbered from frame 1
// to 10. That makes 10 table rows per point and 20 analog samples per channel, the numbers the
// tests below rely on.
testing_support::C3dBuilder SmallFile()
{
    testing_support::C3dBuilder b(
        testing_support::C3dProcessor::Pc,
        {.points = 2, .analogChannels = 2, .samplesPerFrame = 2, .lastFrame = 10});
    b.addStandardParameters();
    return b;
}

// Builds the file's bytes and opens them from memory. A failed open is reported through
// EXPECT_TRUE, but the object is still returned, so the caller goes on and fails on its own
// checks.
std::unique_ptr<CC3d> Read(const testing_support::C3dBuilder &builder)
{
    auto c3d = std::make_unique<CC3d>();
    const std::string bytes = builder.build();
    EXPECT_TRUE(c3d->OpenBytes(testing_support::asBytes(bytes)));
    return c3d;
}

TEST(C3dViewRules, EventColumn_JoinsTheLabelsOfOneFrameAndLeavesOutHiddenEvents)
{
    auto b = SmallFile();
    b.events = {{"LHS", 0.0f, true},
                {"RTO", 0.0f, true},
                {"OFF", 0.02f, false},
                {"RHS", 0.051f, true},
                {"FAR", 5.0f, true}};
    CC3d c3d;
    const std::string bytes = b.build();
    ASSERT_TRUE(c3d.OpenBytes(testing_support::asBytes(bytes)));
    ASSERT_EQ(c3d.GetEvents().size(), 5u);
    // The column has one entry per frame, here 10, whether or not a frame has events.
    const std::vector<std::string> column = BuildEventColumn(c3d, c3d.GetFrameCount());
    ASSERT_EQ(column.size(), 10u);
    EXPECT_EQ(column[0], "LHS ,RTO "); // labels as stored, blank-padded
    EXPECT_EQ(column[2], "");
    EXPECT_EQ(column[5], "RHS ");
}

// Event times as a program writes them for a frame: t seconds after the first frame, stored as
// the float nearest to (first frame - 1) / rate + t, which is seldom t exactly. The sample table
// lists each at the frame its time names, and the plots draw its line in that frame.
TEST(C3dViewRules, EventFrame_IsTheFrameItsTimeNames_InTheTablesAndThePlots)
{
    // Expected frame = first + whole frames in `after`. For example, 0.1 s at 120 Hz is 12 frames,
    // so 13 from frame 1. 0.02 s at 120 Hz is 2.4 frames, so 3. 0.3 s at 250 Hz from frame 705 is
    // 75 frames, so 780. The frame-705 cases store times near 7 s, where the float is furthest
    // from the exact sum.
    const struct
    {
        double after; // seconds after the first frame
        float rate;
        int first;
        int frame; // the "Frame" shown in the event's row
    } cases[] = {
        {0.02, 100.0f, 1, 3},     {0.1, 100.0f, 1, 11},    {0.3, 100.0f, 1, 31},
        {0.02, 120.0f, 1, 3},     {0.1, 120.0f, 1, 13},    {0.3, 120.0f, 1, 37},
        {0.02, 250.0f, 1, 6},     {0.1, 250.0f, 1, 26},    {0.3, 250.0f, 1, 76},
        {0.02, 100.0f, 705, 707}, {0.1, 100.0f, 705, 715}, {0.3, 100.0f, 705, 735},
        {0.02, 120.0f, 705, 707}, {0.1, 120.0f, 705, 717}, {0.3, 120.0f, 705, 741},
        {0.02, 250.0f, 705, 710}, {0.1, 250.0f, 705, 730}, {0.3, 250.0f, 705, 780},
    };
    // Each analog row holds two samples, which the channel plot checks below divide back out.
    constexpr int kSamplesPerFrame = 2;
    for (const auto &c : cases) {
        // For example, frame 705 at 100 Hz plus 0.02 s is 704/100 + 0.02 = 7.06, stored as the
        // nearest float. If that float lies just below 7.06, a careless conversion would land one
        // frame early.
        const float time = float((c.first - 1) / double(c.rate) + c.after);
        const std::string what = platform::format("%.9g s at %g Hz from frame %d",
                                                  {double(time), double(c.rate), c.first});
        // Each case gets its own file of 100 frames, starting at the case's first frame.
        testing_support::C3dBuilder b(testing_support::C3dProcessor::Pc,
                                      {.points = 1,
                                       .analogChannels = 1,
                                       .samplesPerFrame = kSamplesPerFrame,
                                       .firstFrame = std::uint16_t(c.first),
                                       .lastFrame = std::uint16_t(c.first + 99),
                                       .frameRate = c.rate});
        b.addStandardParameters();
        b.events = {{"LHS", time, true}};
        const auto c3d = Read(b);
        ASSERT_EQ(c3d->GetEvents().size(), 1u) << what;

        const std::vector<std::string> column = BuildEventColumn(*c3d, c3d->GetFrameCount());
        // The row whose event text is exactly the one label; the next assertion fails if the label
        // landed nowhere.
        const auto row = std::find(column.begin(), column.end(), "LHS ") - column.begin();
        ASSERT_LT(row, std::ssize(column)) << what;
        // The Frame cell of the event's row must read the expected frame, in both the point and
        // the channel table, so both tables agree with the event column.
        EXPECT_EQ(PointSampleRow(*c3d, 0, int(row), false, "")[0], std::to_string(c.frame)) << what;
        EXPECT_EQ(ChannelSampleRow(*c3d, 0, int(row), false, "")[0], std::to_string(c.frame))
            << what;

        // A point's line lies in the event's frame (on it when the time names a whole frame), a
        // channel's in that frame's analog samples.
        const CEvent &event = c3d->GetEvents()[0];
        // The point position is counted in frames and the analog position in samples. The floor of
        // each, once divided by the samples per frame, must be the event's row.
        const double u = EventPosition(*c3d, event, false);
        const double ua = EventPosition(*c3d, event, true);
        EXPECT_EQ(std::floor(u), double(row)) << what;
        EXPECT_EQ(std::floor(ua / kSamplesPerFrame), double(row)) << what;
        // Only times that are a whole number of frames after the first are checked for an exact x.
        // For example, 0.1 s at 100 Hz is 10 frames and is checked, while 0.02 s at 120 Hz is 2.4
        // frames and is not.
        const double frames = c.after * double(c.rate);
        if (std::abs(frames - std::round(frames)) < 1e-9) {
            const int r = int(row);
            // With the row as both the third and fourth argument, a position exactly on that row
            // must map to x 0.
            EXPECT_EQ(EventX(u, r, r, 10), 0) << what;
            EXPECT_EQ(EventX(ua, r * kSamplesPerFrame, r * kSamplesPerFrame, 10), 0) << what;
        }
    }
}

// Group and parameter panel texts come straight from the fields. A negative group number is shown
// with its sign. The parameter text is one block of CRLF-joined lines: name, description, lock
// state, dimension count with the sizes in parentheses, and data type.
TEST(C3dViewRules, PanelTexts)
{
    CGroup group;
    group.m_strName = "POINT";
    group.m_nNumber = -3;
    group.m_strDescription = "3-D point parameters";
    group.m_bLocked = true;
    const C3dGroupFields fields = GroupPanelFields(group);
    EXPECT_EQ(fields.number, "-3");
    EXPECT_TRUE(fields.locked);

    CParam none;
    none.m_strName = "USED";
    none.m_strDescription = "points";
    none.m_nType = PARAM_INTEGER;
    EXPECT_EQ(ParamPanelText(none),
              "USED\r\npoints\r\nUn Locked Parameter\r\nDimensions: 0 ()\r\nData Type: Integer");
    CParam labels;
    labels.m_strName = "LABELS";
    labels.m_bLocked = true;
    labels.m_nType = PARAM_CHAR;
    labels.m_nDims = 2;
    labels.m_pDims = {4, 10};
    EXPECT_EQ(ParamPanelText(labels),
              "LABELS\r\n\r\nLocked Parameter\r\nDimensions: 2 (4, 10)\r\nData Type: Character");
    CParam odd;
    odd.m_nType = 7;
    // 11 is the length of "Data Type: ". An unknown type code leaves the text ending right after
    // that label, with no type name.
    EXPECT_EQ(ParamPanelText(odd).substr(ParamPanelText(odd).size() - 11), "Data Type: ");
}

// Integer data with a scale of 0.5, so raw and scaled cells differ by exactly that factor. The
// fourth word of every point value is 0.
TEST(C3dViewRules, SampleRows_RawAndScaled)
{
    auto b = SmallFile();
    b.scale = 0.5f; // integer data
    b.analogValue = [](int frame, int sample, int channel) {
        return frame * 10 + sample + channel * 100;
    };
    b.pointValue = [](int frame, int point, int coordinate) {
        return coordinate == 3 ? 0 : frame + point * 1000 + coordinate * 100;
    };
    const auto file = Read(b);
    const CC3d &c3d = *file;
    ASSERT_TRUE(c3d.IsIntegerData());
    // Row 3 of point 1 is read raw, with "E" passed as the Event cell's text, and then scaled with
    // no event text.
    const auto raw = PointSampleRow(c3d, 1, 3, false, "E");
    const auto scaled = PointSampleRow(c3d, 1, 3, true, "");
    ASSERT_EQ(raw.size(), 7u);
    EXPECT_EQ(raw[0], "4"); // first frame 1 + index 3
    EXPECT_EQ(raw[1], "E");
    // The raw X cell is the stored coordinate at row 3, read with a scale of 1 and printed as an
    // integer.
    EXPECT_EQ(raw[2], std::to_string(int(c3d.GetPoints3d()[1].GetCoordinate(3, 0, 1.0f, true))));
    // The scaled cell is the raw value times 0.5, printed with six decimals.
    EXPECT_EQ(scaled[2], platform::formatFixed(std::stof(raw[2]) * 0.5, 6));
    EXPECT_EQ(raw[6].size(), 7u); // the camera mask

    // A channel row has Frame, Event and one cell per sample in the frame: 2 here.
    const auto samples = ChannelSampleRow(c3d, 1, 2, false, "");
    ASSERT_EQ(samples.size(), 4u); // Frame, Event, SF1, SF2
    EXPECT_EQ(ChannelSampleHeadings(c3d),
              (std::vector<std::string>{"Frame", "Event", "SF1", "SF2"}));
    // The second sample of row 2 is analog sample 2 × 2 + 1 = 5 of channel 1.
    const float second = c3d.GetAnalogValue(1, 2 * 2 + 1, 0, 1, false);
    EXPECT_EQ(samples[3], std::to_string(int(second)));
}

// The column counts that Copy writes for each selection in the small file. The header copies 2
// columns and events 3. The analog folder copies 6 and one channel 4, that is Frame, Event and 2
// samples. The point folder copies 3, and one point 5 of the 7 columns its table shows. Groups,
// parameters and no selection give 0.
TEST(C3dViewRules, CopyColumnCounts)
{
    const auto file = Read(SmallFile());
    const CC3d &c3d = *file;
    const struct
    {
        int kind;
        int index;
        int columns;
    } cases[] = {{SEL_HEADER, 0, 2}, {SEL_EVENTS, 3, 3}, {SEL_ANALOG, -1, 6},
                 {SEL_ANALOG, 1, 4}, {SEL_POINT, -1, 3}, {SEL_POINT, 0, 5},
                 {SEL_GROUP, 0, 0},  {SEL_PARAM, 0, 0},  {SEL_NONE, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(CopyColumnCount(c3d, c.kind, c.index), c.columns) << c.kind << " " << c.index;
}

// Which pane a tree item opens and what it selects, with Plots on and off. Folders always open
// tables. Single channels and points open plots only when Plots is on. Any index outside the
// file's groups, parameters, 2 channels or 2 points gives no selection.
TEST(C3dViewRules, Selection_PaneAndSelectionOfEveryItemKind)
{
    const auto file = Read(SmallFile());
    const CC3d &c3d = *file;
    const int groups = int(c3d.GetGroups().size());
    const int params = int(c3d.GetParams().size());
    // The empty index of selections that carry none, such as the header, whose item index 5 is not
    // used.
    const std::optional<int> keep;
    const struct
    {
        C3dItemData item;
        bool plots;
        std::optional<C3dSelection> selection;
    } cases[] = {
        {{C3dItemKind::Header, 5}, true, C3dSelection{C3dPane::Table, SEL_HEADER, keep, false}},
        {{C3dItemKind::Events, 0}, true, C3dSelection{C3dPane::Table, SEL_EVENTS, keep, false}},
        // The folders list their channels or points even with Plots on.
        {{C3dItemKind::AnalogFolder, 0}, true, C3dSelection{C3dPane::Table, SEL_ANALOG, -1, false}},
        {{C3dItemKind::PointFolder, 0}, true, C3dSelection{C3dPane::Table, SEL_POINT, -1, false}},
        {{C3dItemKind::Group, groups - 1},
         true,
         C3dSelection{C3dPane::Group, SEL_GROUP, groups - 1, false}},
        {{C3dItemKind::Param, params - 1},
         false,
         C3dSelection{C3dPane::Param, SEL_PARAM, params - 1, false}},
        {{C3dItemKind::Channel, 1}, true, C3dSelection{C3dPane::Plots, SEL_ANALOG, 1, true}},
        {{C3dItemKind::Channel, 1}, false, C3dSelection{C3dPane::Table, SEL_ANALOG, 1, true}},
        {{C3dItemKind::Point, 0}, true, C3dSelection{C3dPane::Plots, SEL_POINT, 0, true}},
        {{C3dItemKind::Point, 1}, false, C3dSelection{C3dPane::Table, SEL_POINT, 1, true}},
        // Items that name nothing in the file select nothing.
        {{C3dItemKind::Group, groups}, true, std::nullopt},
        {{C3dItemKind::Param, -1}, true, std::nullopt},
        {{C3dItemKind::Channel, 2}, true, std::nullopt},
        {{C3dItemKind::Point, 2}, false, std::nullopt},
        {{C3dItemKind::None, 0}, true, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectionOf(c.item, c3d, c.plots), c.selection)
            << int(c.item.kind) << " " << c.item.index << " " << c.plots;
}

// There are three points but only one point label, so the second and third points are named by
// number, "MRK 002" and "MRK 003". The analog labels are numeric, so both channels get "CHAN nnn"
// names. The parameter in group 9 has no group to sit under and is left out.
TEST(C3dViewRules, Tree_NumbersChannelsWithoutLabels_AndListsParametersUnderTheirGroup)
{
    testing_support::C3dBuilder b(testing_support::C3dProcessor::Pc,
                                  {.points = 3, .analogChannels = 2, .samplesPerFrame = 1});
    b.addGroup(1, "POINT");
    b.addCharParam(1, "LABELS", {"HEEL"}); // shorter than the point count
    b.addGroup(2, "ANALOG");
    b.addFloatParam(2, "LABELS", {1.0f, 2.0f}); // numeric: ignored
    b.addIntParam(9, "ORPHAN", {1});            // no group 9: not listed
    const auto file = Read(b);
    const CC3d &c3d = *file;
    std::vector<std::string> texts;
    // The tree is built flat: header, events, the analog folder then its channels, the video
    // folder then its points, then each group followed by its parameters.
    for (const C3dTreeItem &item : BuildC3dTree(c3d))
        texts.push_back(item.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Header Information", "Events", "Analog Data", "CHAN 001",
                                        "CHAN 002", "Video Data", "HEEL", "MRK 002", "MRK 003",
                                        "POINT", "LABELS", "ANALOG", "LABELS"}));
}

// Counts in the Vicon corpus file: 38 channels, 51 points and 9 groups. These are checked again
// through the window in the tests below.
TEST(C3dViewRules, Vicon_TreeAndHeader)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", path));
    CC3d c3d;
    c3d.SetFileName(path);
    ASSERT_TRUE(c3d.Open());
    const auto items = BuildC3dTree(c3d);
    int channels = 0, points = 0, groups = 0;
    for (const auto &item : items) {
        channels += item.data.kind == C3dItemKind::Channel;
        points += item.data.kind == C3dItemKind::Point;
        groups += item.data.kind == C3dItemKind::Group;
    }
    EXPECT_EQ(channels, 38);
    EXPECT_EQ(points, 51);
    EXPECT_EQ(groups, 9);
    EXPECT_EQ(items[0].text, "Header Information");
    // Channel and point names come from the labels.
    const int analogLabels = c3d.GetParameterIndex("ANALOG", "LABELS");
    ASSERT_GE(analogLabels, 0);
    // Index 3 is the first channel, after the header, events and analog folder items. It is named
    // by the first ANALOG:LABELS string.
    EXPECT_EQ(items[3].text, c3d.GetParams()[std::size_t(analogLabels)].m_arStrings[0]);

    // The header table has 13 two-column rows. Row 5 shows the frame rate with two decimals, and
    // row 8 shows the POINT:DATA_START text.
    const ListTable header = BuildHeaderTable(c3d);
    ASSERT_EQ(header.rows.size(), 13u);
    EXPECT_EQ(header.rows[1], (std::vector<std::string>{"Number of Markers", "51"}));
    EXPECT_EQ(header.rows[2], (std::vector<std::string>{"Analog Channels", "38"}));
    EXPECT_EQ(header.rows[10][1], "PC Format");
    EXPECT_EQ(header.rows[5][1], platform::formatFixed(c3d.GetFrameRate(), 2));
    EXPECT_EQ(header.rows[8][1], c3d.GetParameterText("POINT", "DATA_START", 0, 0));
}

// --- The window ---------------------------------------------------------------------------------

class C3dWindowTest : public kinora_test::KinoraTest
{
protected:
    // The main window gets a set size and is shown, so clicks, screenshots and printed pages work
    // on laid-out widgets.
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        Main()->resize(1000, 640);
        Main()->show();
    }
    CC3dDoc *Open(const QString &path) { return OpenC3d(path); }
    // Writes the built file into the test's folder and opens it.
    CC3dDoc *OpenBuilt(const char *name, const testing_support::C3dBuilder &b)
    {
        // The file is written into the test's own folder, so each test opens its own copy. A null
        // return means the document did not open.
        return Open(QString::fromStdString(m_dir.write(name, b.build())));
    }
    CC3dDoc *OpenCorpus(const char *name)
    {
        // An empty path means the corpus file was not found. The null return then fails the
        // caller's ASSERT_NE.
        const std::string path = CorpusC3d(name);
        if (path.empty())
            return nullptr;
        // A copy, so that Save can be shown to leave it alone.
        return Open(QString::fromStdString(m_dir.write(name, testing_support::readFile(path))));
    }
    // Selects the tree item with the text under the parent with the text (or at the top).
    void Select(CC3dDoc *doc, const QString &text, const QString &parent = {})
    {
        // An ASSERT here returns from this helper only; the calling test goes on. The item is
        // clicked, so the selection goes through the tree's own click handling, as a user's would.
        CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
        QTreeWidgetItem *found = testing_support::treeItem(tree, text, parent);
        ASSERT_NE(found, nullptr) << text.toStdString();
        testing_support::clickTreeItem(tree, found);
    }
    // The pane is cast without a check, so the caller must know that the right pane is a list
    // view. Several tests check this first with dynamic_cast.
    CListCtrl &Table(CC3dDoc *doc) { return static_cast<CC3dListView *>(Pane(doc))->GetListCtrl(); }
    QMdiSubWindow *Window(CC3dDoc *doc)
    {
        // Null when the tree has no parent frame.
        return Tree(doc)->GetParentFrame()
                   ? static_cast<CMDIChildWnd *>(Tree(doc)->GetParentFrame())->GetSubWindow()
                   : nullptr;
    }
};

TEST_F(C3dWindowTest, Vicon_TreeThenHeaderTable)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
    // There are four fixed items (header, events, analog and video folders) and one item per
    // group, 9 in this file.
    ASSERT_EQ(tree.topLevelItemCount(), 4 + 9);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Header Information");
    EXPECT_EQ(tree.topLevelItem(2)->childCount(), 38);
    EXPECT_EQ(tree.topLevelItem(3)->text(0), "Video Data");
    EXPECT_EQ(tree.topLevelItem(3)->childCount(), 51);
    // The right pane stays an empty table until the user selects something.
    ASSERT_NE(dynamic_cast<CC3dListView *>(Pane(doc)), nullptr);
    // The right pane starts as a list view with no rows until the first selection.
    EXPECT_EQ(Table(doc).GetItemCount(), 0);

    Select(doc, "Header Information");
    EXPECT_EQ(doc->GetSelKind(), SEL_HEADER);
    CListCtrl &table = Table(doc);
    ASSERT_EQ(table.GetItemCount(), 13);
    EXPECT_EQ(table.GetItemText(0, 0), "First Parameter");
    EXPECT_EQ(table.GetItemText(2, 1), "38");
    EXPECT_EQ(table.GetItemText(12, 0), "Analog Data Format");
    // The first column of the header table is 200 wide.
    EXPECT_EQ(table.GetColumnWidth(0), 200);
    Window(doc)->showMaximized();
    testing_support::processEvents();
    testing_support::SaveScreenshot(Main(), "kinora-c3d-header-table");

    // The table prints as it is shown: its thirteen items on one page.
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(Pane(doc), "kinora-c3d-header-print"), table, 1);
}

TEST_F(C3dWindowTest, PlotsOff_ChannelSamples_TwoRowsCopied)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    // With Plots off, selecting a channel shows its sample table instead of a plot.
    doc->SetPlots(FALSE);
    const QString first = Tree(doc)->GetTreeCtrl().topLevelItem(2)->child(0)->text(0);
    Select(doc, first, "Analog Data");
    ASSERT_EQ(doc->GetSelKind(), SEL_ANALOG);
    ASSERT_EQ(doc->GetSelIndex(), 0);
    CListCtrl &table = Table(doc);
    const int ratio = doc->GetC3d().GetAVRatio();
    // Frame and Event columns plus one column per analog sample in a frame.
    ASSERT_EQ(table.GetColumnCount(), 2 + ratio);
    EXPECT_EQ(table.GetItemCount(), doc->GetC3d().GetFrameCount());
    EXPECT_EQ(table.GetItemText(0, 0), QString::number(doc->GetC3d().GetFirstFrame()));

    // The user clicks row 3, then Ctrl-clicks row 4: the table is the active view.
    Window(doc)->showMaximized();
    testing_support::processEvents();
    // Row 3 is clicked, then row 4 Ctrl-clicked, so both are selected and the table has focus for
    // the copy command.
    ASSERT_NO_FATAL_FAILURE(ClickThenCtrlClickRows(table, 3, 4));
    ASSERT_EQ(table.GetSelectedCount(), 2);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_EDIT_COPY));
    std::vector<std::vector<std::string>> rows;
    for (int r : {3, 4}) {
        // The expected rows are built with the document's current Scale switch, the same one the
        // table used.
        const auto row = ChannelSampleRow(doc->GetC3d(), 0, r, doc->GetScale() != FALSE, "");
        rows.push_back(row);
    }
    std::string copied;
    ASSERT_TRUE(AfxGetClipboardText(copied));
    // The clipboard must match the two rows formatted with the table's column count.
    EXPECT_EQ(copied, common::ListRowsText(rows, 2 + ratio));
    Window(doc)->showMaximized();
    testing_support::processEvents();
    testing_support::SaveScreenshot(Main(), "kinora-c3d-channel-samples");
}

// A record as long as a table may be: every cell the list shows (the last frame's too) and copies
// is that frame's own text, for a point's and a channel's table alike; and a long table prints
// every frame page after page up to the last frame's texts. The printing, whose cost grows with
// the rows and not with where they lie, is shown on a record of a few pages that ends on the last
// frame a file can number.
TEST_F(C3dWindowTest, LongRecordSampleTables_ShowCopyAndPrintEveryFramesTexts)
{
    using Row = std::vector<std::string> (*)(const CC3d &, int, int, bool, const std::string &);
    // Each case names the top-level tree item (3 is the points folder, 2 the analog folder), the
    // row builder and the shown column count. The point case has 7 columns. The channel case has
    // 4: Frame, Event and 2 samples.
    const struct
    {
        int topItem;
        Row row;
        int columns;
        const char *name;
    } cases[] = {{3, PointSampleRow, 7, "kinora-c3d-long-point"},
                 {2, ChannelSampleRow, 4, "kinora-c3d-long-channel"}};
    // Shows the case's table of the record's first point or channel.
    const auto show = [&](CC3dDoc *doc, int topItem) {
        // The first child of the folder, selected under the folder's own text.
        const QString item = Tree(doc)->GetTreeCtrl().topLevelItem(topItem)->child(0)->text(0);
        const QString parent = Tree(doc)->GetTreeCtrl().topLevelItem(topItem)->text(0);
        Select(doc, item, parent);
    };
    const auto open = [&](const char *name, std::uint16_t firstFrame) {
        // One point and one channel in a record ending at frame 65535. From frame 1 that is 65535
        // rows, the most the 16-bit frame numbers allow.
        testing_support::C3dBuilder builder(testing_support::C3dProcessor::Pc,
                                            {.points = 1,
                                             .analogChannels = 1,
                                             .samplesPerFrame = 2,
                                             .firstFrame = firstFrame,
                                             .lastFrame = 65535});
        builder.addStandardParameters();
        CC3dDoc *doc = OpenBuilt(name, builder);
        if (doc) {
            // Plots is switched off so the selections show tables. The window is maximised so the
            // visible-row checks see a full page.
            doc->SetPlots(FALSE);
            Window(doc)->showMaximized();
            testing_support::processEvents();
        }
        return doc;
    };

    CC3dDoc *doc = open("long.c3d", 1);
    ASSERT_NE(doc, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show(doc, c.topItem);
        ASSERT_EQ(doc->GetSelIndex(), 0);
        CListCtrl &table = Table(doc);
        // 65535 rows, from frame 1 to 65535.
        ASSERT_EQ(table.GetItemCount(), 65535);
        ASSERT_EQ(table.GetColumnCount(), c.columns);
        const bool scale = doc->GetScale() != FALSE;
        const auto expected = [&](int frame) { return c.row(doc->GetC3d(), 0, frame, scale, ""); };
        // The builder's values, apart from the table's rules: the last frame is numbered 65535,
        // and a point's X there is (65534 % 200) x 0.5 + 1.
        EXPECT_EQ(table.GetItemText(65534, 0), "65535");
        if (c.columns == 7) {
            EXPECT_EQ(table.GetItemText(65534, 2), "68.000000");
        }

        // The rows on the screen at the end of the table, as the list paints them.
        table.EnsureVisible(65534);
        testing_support::processEvents();
        const int top = table.GetTopIndex();
        ASSERT_GT(top, 65000);
        // The rows on screen, up to the last row. Each displayed cell must be the row builder's
        // text for that frame, converted from Windows-1252.
        for (int r = top; r < std::min(top + table.GetCountPerPage(), 65535); ++r) {
            const std::vector<std::string> cells = expected(r);
            for (int col = 0; col < c.columns; ++col)
                ASSERT_EQ(table.model()->index(r, col).data(Qt::DisplayRole).toString(),
                          FromWindows1252(cells[std::size_t(col)]))
                    << r << "," << col;
        }
        // The first two rows and one in the middle are checked through GetItemText as well.
        for (int r : {0, 1, 32767})
            for (int col = 0; col < c.columns; ++col)
                ASSERT_EQ(table.GetItemText(r, col), FromWindows1252(expected(r)[std::size_t(col)]))
                    << r << "," << col;

        // The user clicks the last row but one, then Ctrl-clicks the last, and copies them.
        QRect before, last;
        // The cells of the last two rows, clicked at x 10 in the viewport so the click lands
        // inside the first column.
        ASSERT_TRUE(table.GetItemRect(65533, &before, LVIR_BOUNDS));
        ASSERT_TRUE(table.GetItemRect(65534, &last, LVIR_BOUNDS));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(10, before.center().y()));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(10, last.center().y()));
        testing_support::processEvents();
        ASSERT_EQ(table.GetSelectedCount(), 2);
        ASSERT_TRUE(Main()->ExecuteCommand(ID_EDIT_COPY));
        std::string copied;
        ASSERT_TRUE(AfxGetClipboardText(copied));
        // Copy writes CopyColumnCount columns, which for a point is 5 of the 7 shown. So the
        // expected text uses that count, not the table's.
        const int copiedColumns =
            CopyColumnCount(doc->GetC3d(), doc->GetSelKind(), doc->GetSelIndex());
        EXPECT_EQ(copied, common::ListRowsText({expected(65533), expected(65534)}, copiedColumns));
        testing_support::SaveScreenshot(Main(), c.name);
    }

    // Frames 65136 to 65535: some pages.
    constexpr int kPrinted = 400;
    // The first frame is 65536 − 400 = 65136, so the 400 rows end on frame 65535.
    CC3dDoc *printed = open("long-end.c3d", std::uint16_t(65536 - kPrinted));
    ASSERT_NE(printed, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show(printed, c.topItem);
        ASSERT_EQ(Table(printed).GetItemCount(), kPrinted);
        const bool scale = printed->GetScale() != FALSE;
        const auto expected = [&](int row) { return c.row(printed->GetC3d(), 0, row, scale, ""); };
        // The last row's frame cell must read 65535 before printing.
        ASSERT_EQ(expected(kPrinted - 1)[0], "65535");
        // Every frame prints, page after page: the last page ends with the last frame's texts.
        const QString pdf = testing_support::ScreenshotDir() + "/" + c.name + "-print.pdf";
        {
            // The printer lives only inside this block, so its output is ended before the PDF is
            // read back.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            ASSERT_TRUE(Pane(printed)->PrintToPrinter(printer));
        }
        const QString first = testing_support::PdfPageText(pdf, 1);
        // GTEST_SKIP ends the test here, including any case not yet run.
        if (first.isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // The page count is read from the first page's "Page 1 of N" footer.
        const QRegularExpressionMatch count = QRegularExpression("Page 1 of (\\d+)").match(first);
        ASSERT_TRUE(count.hasMatch()) << first.toStdString();
        const int pages = count.captured(1).toInt();
        // Some tens of rows a page.
        EXPECT_GT(pages, kPrinted / 100);
        EXPECT_LT(pages, kPrinted / 20);
        EXPECT_TRUE(first.contains(FromWindows1252(expected(0)[1]))) << first.toStdString();
        const QString lastPage = testing_support::PdfPageText(pdf, pages);
        EXPECT_TRUE(lastPage.contains(QString("Page %1 of %1").arg(pages)))
            << lastPage.toStdString();
        // Every cell of the last row must appear on the last page, and the page after it must be
        // empty.
        for (const std::string &cell : expected(kPrinted - 1))
            EXPECT_TRUE(lastPage.contains(FromWindows1252(cell))) << cell << "\n"
                                                                  << lastPage.toStdString();
        EXPECT_TRUE(testing_support::PdfPageText(pdf, pages + 1).isEmpty());
    }
}

TEST_F(C3dWindowTest, GroupAndParameterPanels)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    // Selecting a group replaces the right pane with a group panel whose fields show that group.
    Select(doc, "POINT");
    auto *group = dynamic_cast<CC3dGroupView *>(Pane(doc));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(static_cast<QLineEdit *>(group->GetDlgItem(IDC_NAME))->text(), "POINT");
    const int g = doc->GetSelIndex();
    EXPECT_EQ(static_cast<QLineEdit *>(group->GetDlgItem(IDC_NUMBER))->text(),
              QString::number(doc->GetC3d().GetGroups()[std::size_t(g)].m_nNumber));
    Window(doc)->showMaximized();
    testing_support::processEvents();
    testing_support::SaveScreenshot(Main(), "kinora-c3d-group-panel");

    // A second group refills the same panel.
    Select(doc, "ANALOG");
    // The same panel object is reused for the next group, only refilled.
    EXPECT_EQ(Pane(doc), group);
    EXPECT_EQ(static_cast<QLineEdit *>(group->GetDlgItem(IDC_NAME))->text(), "ANALOG");

    // LABELS is looked up under POINT, since ANALOG has a parameter of the same name.
    Select(doc, "LABELS", "POINT");
    auto *param = dynamic_cast<CC3dPrmView *>(Pane(doc));
    ASSERT_NE(param, nullptr);
    const CParam &labels = doc->GetC3d().GetParams()[std::size_t(doc->GetSelIndex())];
    EXPECT_EQ(labels.m_strName, "LABELS");
    const QString text = static_cast<QPlainTextEdit *>(param->GetDlgItem(IDC_TEXT))->toPlainText();
    // The panel's text shows the parameter block as lines starting with the name, ending with the
    // type.
    EXPECT_TRUE(text.startsWith("LABELS\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(
        QString("Dimensions: 2 (%1, %2)").arg(int(labels.m_pDims[0])).arg(int(labels.m_pDims[1]))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Data Type: Character"));
    // The values list has one row per element of the parameter.
    ASSERT_EQ(param->m_listValues->GetItemCount(), labels.m_nElements);
    EXPECT_EQ(param->m_listValues->GetItemText(0, 1), FromWindows1252(labels.m_arStrings[0]));
    testing_support::processEvents();
    testing_support::SaveScreenshot(Main(), "kinora-c3d-parameter-panel");
}

// A group panel and a parameter panel print what they show: the fields with their labels, the
// parameter's description block and its values table, its headings on each page, and
// "Page n of N" below each page (Vicon's 51 marker labels take two pages).
TEST_F(C3dWindowTest, GroupAndParameterPanels_PrintWhatTheyShow)
{
    // Each case is printed through the panel. The group fits one page. POINT:LABELS has 51 values,
    // which take two pages.
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    const struct
    {
        const char *item;
        const char *parent;
        const char *name;
        int pages;
    } cases[] = {{"POINT", "", "kinora-c3d-group-print", 1},
                 {"LABELS", "POINT", "kinora-c3d-parameter-print", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        Select(doc, c.item, c.parent);
        CView *panel = Pane(doc);
        ASSERT_TRUE(dynamic_cast<CC3dGroupView *>(panel) || dynamic_cast<CC3dPrmView *>(panel));
        // A click into the panel makes it the active view.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 5, 5));
        testing_support::processEvents();
        ASSERT_EQ(panel->GetParentFrame()->GetActiveView(), panel);
        // Checks that the print command opens the print dialog.
        ExpectPrintOpensTheDialog([&] { ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_PRINT)); });
        const testing_support::PrintedPages pages =
            testing_support::PrintToPngPages(panel, c.name, 100);
        ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
        ASSERT_EQ(pages.pngs.size(), c.pages);
        for (const QString &png : pages.pngs)
            EXPECT_GT(testing_support::InkAboveFooter(png, 100), 0) << png.toStdString();
        if (testing_support::PdfPageText(pages.pdf, 1).isEmpty())
            continue; // no pdftotext here: the ink above suffices
        // Each page's text holds what it must.
        std::vector<std::vector<QString>> expected(std::size_t(c.pages));
        for (int page = 1; page <= c.pages; ++page)
            expected[std::size_t(page - 1)].push_back(
                QString("Page %1 of %2").arg(page).arg(c.pages));
        if (auto *group = dynamic_cast<CC3dGroupView *>(panel)) {
            EXPECT_EQ(group->PrintedFields()[0].value, "POINT");
            for (const PanelField &field : group->PrintedFields())
                expected[0].insert(expected[0].end(), {field.label, field.value});
        } else {
            const CListCtrl &values = *static_cast<CC3dPrmView *>(panel)->m_listValues;
            const int rows = values.GetItemCount();
            ASSERT_EQ(rows, 51);
            // Page 1 holds the description block, the headings and the first label. Page 2 repeats
            // the headings and ends with label 51.
            expected[0].insert(expected[0].end(),
                               {"LABELS", "Dimensions: 2 (30, 51)", "Data Type: Character", "Index",
                                "Data", values.GetItemText(0, 1).trimmed()});
            expected[1].insert(expected[1].end(),
                               {"Index", "Data", values.GetItemText(rows - 1, 1).trimmed()});
        }
        for (int page = 1; page <= c.pages; ++page) {
            const QString text = testing_support::PdfPageText(pages.pdf, page);
            for (const QString &want : expected[std::size_t(page - 1)])
                EXPECT_TRUE(want.isEmpty() || text.contains(want))
                    << page << ": " << want.toStdString() << "\n"
                    << text.toStdString();
        }
    }
}

TEST_F(C3dWindowTest, DecInteger_ScaleDataSwitchesThePointColumns)
{
    CC3dDoc *doc = OpenCorpus("DEC_integer.c3d");
    ASSERT_NE(doc, nullptr);
    // The corpus file is in DEC format with integer data, which header rows 10 and 12 must name.
    EXPECT_EQ(doc->GetC3d().GetFileType(), FILETYPE_DEC);
    EXPECT_TRUE(doc->GetC3d().IsIntegerData());
    doc->SetPlots(FALSE);
    Select(doc, "Header Information");
    EXPECT_EQ(Table(doc).GetItemText(10, 1), "DEC Format");
    EXPECT_EQ(Table(doc).GetItemText(12, 1), "Integer");
    EXPECT_EQ(Table(doc).GetItemText(3, 1), QString::number(doc->GetC3d().GetFirstFrame()));

    const QString point = Tree(doc)->GetTreeCtrl().topLevelItem(3)->child(0)->text(0);
    Select(doc, point, "Video Data");
    // Scale starts on, so the first read of column 2 is scaled.
    ASSERT_TRUE(doc->GetScale());
    int row = 0;
    // Rows whose column 5 begins with "-1" are passed over, so the comparison runs on a frame with
    // stored coordinates.
    while (row < Table(doc).GetItemCount() && Table(doc).GetItemText(row, 5).startsWith("-1"))
        ++row; // the first valid frame
    ASSERT_LT(row, Table(doc).GetItemCount());
    const QString scaled = Table(doc).GetItemText(row, 2);
    // The Scale command switches the table to raw values. The same cell must then show the stored
    // integer with no decimal point.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_SCALE));
    testing_support::processEvents();
    EXPECT_FALSE(doc->GetScale());
    const QString raw = Table(doc).GetItemText(row, 2);
    EXPECT_FALSE(raw.contains('.')) << raw.toStdString();
    const double stored = doc->GetC3d().GetPoints3d()[0].GetCoordinate(row, 0, 1.0f, true);
    EXPECT_EQ(raw, QString::fromStdString(platform::formatFixed(stored, 0)));
    // The scaled text is the coordinate read with the file's scale, printed with six decimals.
    EXPECT_EQ(scaled, QString::fromStdString(
                          platform::formatFixed(doc->GetC3d().GetPoints3d()[0].GetCoordinate(
                                                    row, 0, doc->GetC3d().GetScale(), true),
                                                6)));
}

TEST_F(C3dWindowTest, SaveAndSaveAs_ShowTheMessageAndWriteNothing)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    const std::string path = doc->GetPathName().toStdString();
    const std::string before = testing_support::readFile(path);
    // A second file with known contents, to show that Save As writes nothing there either.
    const std::string other = m_dir.write("other.c3d", "keep me");
    EXPECT_TRUE(Main()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(doc->DoSave(QString::fromStdString(other)));
    // Save and Save As each show the same one message.
    EXPECT_EQ(m_messages.texts(),
              (std::vector<std::string>{"This feature has not been implemented",
                                        "This feature has not been implemented"}));
    // Both files keep their bytes, and the document stays unmodified.
    EXPECT_EQ(testing_support::readFile(path), before);
    EXPECT_EQ(testing_support::readFile(other), "keep me");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(C3dWindowTest, Events_DoubleClickSwitchesOnAndOff)
{
    auto b = SmallFile();
    // Two events, the second hidden, so the table shows one ON and one OFF.
    b.events = {{"LHS", 0.01f, true}, {"RTO", 0.05f, false}};
    CC3dDoc *doc = OpenBuilt("events.c3d", b);
    ASSERT_NE(doc, nullptr);
    Select(doc, "Events");
    CListCtrl &table = Table(doc);
    ASSERT_EQ(table.GetItemCount(), 2);
    EXPECT_EQ(table.GetItemText(0, 0), "LHS "); // the four label characters as stored
    EXPECT_EQ(table.GetItemText(0, 1), "0.01");
    EXPECT_EQ(table.GetItemText(0, 2), "ON");
    EXPECT_EQ(table.GetItemText(1, 2), "OFF");
    QRect cell;
    // Double-clicking row 1 switches the hidden event on, in the table and in the file's event
    // list.
    ASSERT_TRUE(table.GetItemRect(1, &cell, LVIR_BOUNDS));
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    testing_support::processEvents();
    EXPECT_EQ(Table(doc).GetItemText(1, 2), "ON");
    EXPECT_TRUE(doc->GetC3d().GetEvents()[1].m_bDisplay);
    // Below the last row: nothing changes.
    QTest::mouseDClick(Table(doc).viewport(), Qt::LeftButton, {},
                       QPoint(cell.center().x(), Table(doc).viewport()->height() - 2));
    testing_support::processEvents();
    EXPECT_EQ(Table(doc).GetItemText(0, 2), "ON");
    EXPECT_EQ(Table(doc).GetItemText(1, 2), "ON");
    // A second double-click on row 1 switches it off again. Switching events never marks the
    // document modified.
    QTest::mouseDClick(Table(doc).viewport(), Qt::LeftButton, {}, cell.center());
    testing_support::processEvents();
    EXPECT_EQ(Table(doc).GetItemText(1, 2), "OFF");
    EXPECT_FALSE(doc->IsModified());
}

// A view that only notes what its document tells its views.
class HintRecorder : public CView
{
public:
    // Each hint the document sends its views is recorded in the order received.
    void OnUpdate(CView *, long lHint, CObject *) override { hints.push_back(lHint); }
    std::vector<long> hints;
};

TEST_F(C3dWindowTest, ViewCommands_TellTheViewsOnlyWhatChanged)
{
    // small.c3d opens with Plots on, which every case assumes.
    CC3dDoc *doc = Open(File("small.c3d"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPlots());
    // Top item 2 is the analog folder, and top item 4 is the first group after the four fixed
    // items.
    const QString channel = Tree(doc)->GetTreeCtrl().topLevelItem(2)->child(0)->text(0);
    const QString group = Tree(doc)->GetTreeCtrl().topLevelItem(4)->text(0);
    // RefreshPane is expected when the shown pane depends on the switch, RedrawPlots for
    // interpolation, and no hint otherwise.
    const std::vector<long> none, pane{RefreshPane}, plots{RedrawPlots};
    const struct
    {
        QString item;
        QString parent;
        UINT command;
        std::vector<long> hints;
    } cases[] = {
        // With nothing shown that depends on them, the switches only change.
        {"Header Information", "", ID_VIEW_SCALE, none},
        {"Header Information", "", ID_VIEW_EVENTS, none},
        {"Header Information", "", ID_VIEW_PLOTS, none},
        {group, "", ID_VIEW_SCALE, none},
        // Interpolation repaints plots only; a table or panel ignores it.
        {"Header Information", "", ID_VIEW_INTERPOLATE, plots},
        {channel, "Analog Data", ID_VIEW_INTERPOLATE, plots},
        // A shown channel refills.
        {channel, "Analog Data", ID_VIEW_SCALE, pane},
        {channel, "Analog Data", ID_VIEW_EVENTS, pane},
        {channel, "Analog Data", ID_VIEW_PLOTS, pane},
    };
    HintRecorder recorder;
    for (const auto &c : cases) {
        Select(doc, c.item, c.parent);
        // The recorder is added after the selection, so only the hints of the command itself are
        // recorded.
        doc->AddView(&recorder);
        recorder.hints.clear();
        ASSERT_TRUE(Main()->ExecuteCommand(c.command));
        EXPECT_EQ(recorder.hints, c.hints) << c.item.toStdString() << " " << c.command;
        // The recorder is removed before the command is repeated to restore the switch, so the
        // restore's hints are not counted.
        doc->RemoveView(&recorder);
        // Every switch back as it was, before the next case.
        ASSERT_TRUE(Main()->ExecuteCommand(c.command));
    }
}

TEST_F(C3dWindowTest, PlotsSwitch_ChangesTheRightPaneOverTheWholeRecord)
{
    CC3dDoc *doc = Open(File("small.c3d"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPlots());
    // Plots toggled while the header is shown changes only the switch.
    Select(doc, "Header Information");
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    EXPECT_FALSE(doc->GetPlots());
    EXPECT_NE(dynamic_cast<CC3dListView *>(Pane(doc)), nullptr);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));

    // The second channel opens in a plot view covering the whole record: samples 0 to 10 × 2 − 1 =
    // 19.
    Select(doc, Tree(doc)->GetTreeCtrl().topLevelItem(2)->child(1)->text(0), "Analog Data");
    EXPECT_NE(dynamic_cast<CC3dDataView *>(Pane(doc)), nullptr);
    EXPECT_EQ(doc->GetFirst(), 0);
    EXPECT_EQ(doc->GetLast(), 10 * 2 - 1);
    // A range outside the channel's 20 samples, or the wrong way round, changes nothing.
    struct Range
    {
        int first, last;
        bool taken;
    };
    // A range is rejected, leaving both ends as they were, if it starts before 0, ends past 19 or
    // ends before it starts. A single sample (19 to 19) and 3 to 7 are accepted.
    for (const Range r : {Range{-1, 5, false}, Range{5, 4, false}, Range{0, 20, false},
                          Range{0, -1, false}, Range{19, 19, true}, Range{3, 7, true}}) {
        const int first = doc->GetFirst(), last = doc->GetLast();
        EXPECT_EQ(doc->SetPlotRange(r.first, r.last), r.taken) << r.first << "-" << r.last;
        EXPECT_EQ(doc->GetFirst(), r.taken ? r.first : first) << r.first << "-" << r.last;
        EXPECT_EQ(doc->GetLast(), r.taken ? r.last : last) << r.first << "-" << r.last;
    }
    // Turning Plots off shows the channel's 10-row table, and the plot range is back at 0 to 19.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    ASSERT_NE(dynamic_cast<CC3dListView *>(Pane(doc)), nullptr);
    EXPECT_EQ(Table(doc).GetItemCount(), 10);
    EXPECT_EQ(doc->GetFirst(), 0);
    EXPECT_EQ(doc->GetLast(), 19);
    // "Analog Data" shows the channel list even with Plots on.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    Select(doc, "Analog Data");
    ASSERT_NE(dynamic_cast<CC3dListView *>(Pane(doc)), nullptr);
    EXPECT_EQ(Table(doc).GetItemCount(), 2);
    EXPECT_EQ(Table(doc).GetItemText(1, 0), "Channel 02");
}

TEST_F(C3dWindowTest, ThousandsOfParameters_SelectTheRightOne)
{
    testing_support::C3dBuilder b;
    b.points = 1;
    b.addGroup(1, "POINT");
    b.addIntParam(1, "USED", {1});
    b.addGroup(2, "MANY");
    // 1100 parameters in one group, so indexes in the thousands must still select the right
    // parameter.
    for (int i = 0; i < 1100; ++i)
        b.addIntParam(2, "P" + std::to_string(i), {i});
    CC3dDoc *doc = OpenBuilt("many.c3d", b);
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->GetC3d().GetParams().size(), 1100u);
    Select(doc, "P1050", "MANY");
    ASSERT_EQ(doc->GetSelKind(), SEL_PARAM);
    // The selected index must name P1050, whose single value is 1050.
    EXPECT_EQ(doc->GetC3d().GetParams()[std::size_t(doc->GetSelIndex())].m_strName, "P1050");
    auto *param = dynamic_cast<CC3dPrmView *>(Pane(doc));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->m_listValues->GetItemText(0, 1), "1050");
}

TEST_F(C3dWindowTest, UnreadableFile_LeavesNoWindow)
{
    // A file that cannot be read returns no document and leaves no child frame open.
    EXPECT_EQ(Open(File("bad.c3d", "not a C3D file")), nullptr);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
}

} // namespace
