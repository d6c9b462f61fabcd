// The table pane: its three modes and their columns, the column widths kept in the INI file in
// the user's folder, Copy, and the pane a selected section gets.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/Resource.h"

#include "platform/ui/AfxShell.h"

#include "platform/base/IniFile.h"

#include <QScrollBar>

using namespace stavlo;
using namespace stavlo_test;
using platform::FALSE;
using platform::IniFile;
using platform::TRUE;

// Every test here starts from one open file with plots off: a header line, the text section Notes
// and three value sections of four, three and one rows. Tree item 0 is the whole file and item n
// is section n-1.
class StavloTableTest : public StavloTest
{
protected:
    // Plots are switched off before the file opens, so a section with several rows is shown as a
    // table and not in the plot pane, as the PlotsOn test shows.
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_app->SetPlots(FALSE);
        m_doc = Open(m_dir.write("avg.gcd", testing_support::GcdBuilder("#!DST-2.0 avg")
                                                .text("Notes", {"one"})
                                                .ramp("!Knee-2", 4, 2)
                                                .ramp("!Mean-2 5", 3, 4)
                                                .ramp("!Single", 1, 1)
                                                .str()));
        ASSERT_NE(m_doc, nullptr);
    }
    // Collects the horizontal header text of each column of the table now shown; Table(m_doc) must
    // be non-null when this is called, since it is dereferenced.
    std::vector<QString> Headings()
    {
        std::vector<QString> headings;
        platform::CListCtrl &list = Table(m_doc)->GetListCtrl();
        for (int c = 0; c < list.GetColumnCount(); ++c)
            headings.push_back(list.model()->headerData(c, Qt::Horizontal).toString());
        return headings;
    }
    // The document opened by SetUp; it stays null if opening failed, and the ASSERT there then
    // stops the test.
    CDstDoc *m_doc = nullptr;
};

TEST_F(StavloTableTest, Modes_TheirColumnsAndRows)
{
    // Each case selects a tree item and checks the table it gives: mode 0 lists the header line
    // and the section titles, mode 1 a text section's lines, and mode 2 a section's values under
    // Data 1..n. The third section also gets an Avg heading for each data column. The last case
    // selects item 0 again, so leaving the values mode must bring back the sections columns and
    // rows.
    const struct
    {
        int item;
        int mode;
        std::vector<QString> headings;
        int rows;
        QString firstCell;
    } cases[] = {
        {0, 0, {"Sections"}, 5, "#!DST-2.0 avg"},
        {1, 1, {"Data"}, 1, "one"},
        {2, 2, {"Data 1", "Data 2"}, 4, "0.000000"},
        {3, 2, {"Data 1", "Data 2", "Avg Data 1", "Avg Data 2"}, 3, "0.000000"},
        {4, 2, {"Data 1"}, 1, "0.000000"},
        {0, 0, {"Sections"}, 5, "#!DST-2.0 avg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        SelectItem(m_doc, c.item);
        ASSERT_NE(Table(m_doc), nullptr);
        EXPECT_EQ(Table(m_doc)->m_nMode, c.mode);
        EXPECT_EQ(Headings(), c.headings);
        EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemCount(), c.rows);
        EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemText(0, 0), c.firstCell);
        // Item 0 is the file itself and selects no section, hence -1; item n selects section n-1.
        EXPECT_EQ(m_doc->GetSelectedSectionIndex(), c.item - 1);
    }
    // In the sections list, row 0 is the header line and row n is the title of section n, here the
    // third, with its inner blank kept.
    EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemText(3, 0), "!Mean-2 5");
}

// Column widths are stored in the List section under keys named list, then the mode, then the
// column: list00 is mode 0 column 0, and list21 is mode 2 column 1.
TEST_F(StavloTableTest, ColumnWidths_KeptInTheUsersIniFile)
{
    const std::string ini = m_app->GetIniPath();
    // rfind with a start of 0 can only match at position 0, so this checks that the INI path
    // begins with the user's folder.
    EXPECT_EQ(ini.rfind(m_config.userFolder(), 0), 0u) << ini;
    SelectItem(m_doc, 0);
    Table(m_doc)->GetListCtrl().SetColumnWidth(0, 180);
    // The width changed in mode 0 is written when the table leaves that mode, which selecting item
    // 2 does; list21 is written in the same way on the switch to item 1.
    SelectItem(m_doc, 2);
    EXPECT_EQ(IniFile::readString(ini, "List", "list00"), "180");
    Table(m_doc)->GetListCtrl().SetColumnWidth(1, 90);
    SelectItem(m_doc, 1);
    EXPECT_EQ(IniFile::readString(ini, "List", "list21"), "90");

    // The cases run in order against list10, the first column of mode 1. A missing key gives 250,
    // "1000" and "120" are taken as written, and "20" and "abc" both give 300 rather than the
    // missing-key width.
    const struct
    {
        const char *value;
        int width;
    } cases[] = {{nullptr, 250}, {"20", 300}, {"1000", 1000}, {"abc", 300}, {"120", 120}};
    for (const auto &c : cases) {
        if (c.value)
            IniFile::writeString(ini, "List", "list10", c.value);
        else
            IniFile::deleteKey(ini, "List", "list10");
        // As at the first fill: no shown mode whose widths would be written first.
        Table(m_doc)->m_nMode = -1;
        // SetupColumns(1) rebuilds the columns of mode 1 and reads list10 for column 0.
        Table(m_doc)->SetupColumns(1);
        EXPECT_EQ(Table(m_doc)->GetListCtrl().GetColumnWidth(0), c.width)
            << (c.value ? c.value : "(missing)");
    }
}

TEST_F(StavloTableTest, Copy_TwoSelectedRows_TwoBlanksBetweenCells)
{
    // Rows 1 and 2 of the second section get selected and row 0 does not, so row 0's values must
    // not appear in the copied text.
    SelectItem(m_doc, 2);
    FrameOf(m_doc)->SetActiveView(Table(m_doc));
    platform::CListCtrl &list = Table(m_doc)->GetListCtrl();
    // With both the state and the mask set to LVIS_SELECTED, only the selection bit of the row
    // changes.
    list.SetItemState(1, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    list.SetItemState(2, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    ASSERT_TRUE(Command(platform::ID_EDIT_COPY));
    std::string text;
    ASSERT_TRUE(platform::AfxGetClipboardText(text));
    // The cells of each row are joined by two blanks, and every row, the last one included, ends
    // with CR LF.
    EXPECT_EQ(text, "1.000000  1.001000\r\n2.000000  2.001000\r\n");
}

// With plots on, the four-row section goes to a CDstDataView whose last sample is 3, the 0-based
// index of its fourth row. The one-row section and the text section still get a table.
TEST_F(StavloTableTest, PlotsOn_SeveralSamplesGoToThePlotPane_OneSampleStaysATable)
{
    m_doc->SetPlots(TRUE);
    SelectItem(m_doc, 2);
    EXPECT_NE(dynamic_cast<CDstDataView *>(RightPane(m_doc)), nullptr);
    EXPECT_EQ(m_doc->GetLastSample(), 3);
    SelectItem(m_doc, 4);
    EXPECT_NE(Table(m_doc), nullptr);
    EXPECT_EQ(Table(m_doc)->GetListCtrl().GetItemCount(), 1);
    SelectItem(m_doc, 1);
    EXPECT_NE(Table(m_doc), nullptr);
}

// A file of many sections and long ones, in a window the user has just opened.
class StavloOpenedTableTest : public StavloTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        Main()->show();
        testing_support::GcdBuilder file("#!DST-2.0 many sections");
        file.text("Notes", {"one", "two"});
        // Sixty sections, plus the header line and Notes, give the sections table 62 rows, which
        // is enough to need a vertical scroll bar.
        for (int i = 0; i < 60; ++i)
            file.ramp("!Curve" + std::to_string(i) + "-2", 200, 2);
        m_path = m_dir.write("many.gcd", file.str());
    }
    // The table's vertical scroll bar and the row shown at its top.
    static void ExpectFirstRowAtTop(CDstDoc *doc, const char *when)
    {
        SCOPED_TRACE(when);
        ASSERT_NE(Table(doc), nullptr);
        platform::CListCtrl &list = Table(doc)->GetListCtrl();
        // Events are processed first, so that the scroll bar and the rows reflect the latest fill.
        testing_support::processEvents();
        // If every row fit, a value of 0 would prove nothing, so the scroll bar must have a range.
        ASSERT_GT(list.verticalScrollBar()->maximum(), 0) << "the rows fit: nothing to scroll";
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
        // The point 5,2 lies just inside the viewport's top-left corner, so the row under it is
        // the top row shown.
        EXPECT_EQ(list.indexAt(QPoint(5, 2)).row(), 0);
    }
    std::string m_path;
};

TEST_F(StavloOpenedTableTest, Open_ShowsTheHeaderLineAsTheFirstRowWithoutAClick)
{
    // File > Open goes through the document template.
    auto *doc = dynamic_cast<CDstDoc *>(
        m_app->GetDstTemplate()->OpenDocumentFile(QString::fromStdString(m_path)));
    testing_support::processEvents();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Table(doc), nullptr);
    platform::CListCtrl &list = Table(doc)->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 62);
    EXPECT_EQ(list.GetItemText(0, 0), "#!DST-2.0 many sections");
    EXPECT_EQ(list.GetItemText(1, 0), "$Notes");
    EXPECT_EQ(list.GetItemText(61, 0), "!Curve59-2");
    // Opening selects no section, yet the sections table is already filled and scrolled to its
    // first row.
    EXPECT_EQ(doc->GetSelectedSectionIndex(), -1);
    ExpectFirstRowAtTop(doc, "after open");
    Screenshot(Main(), "stavlo-opened-sections");
}

TEST_F(StavloOpenedTableTest, ScrollBar_InStepWithTheTopRowAfterEveryRefill)
{
    m_app->SetPlots(FALSE);
    CDstDoc *doc = Open(m_path);
    ASSERT_NE(doc, nullptr);
    ExpectFirstRowAtTop(doc, "after open");
    const struct
    {
        int item;
        bool plots;
        const char *when;
    } steps[] = {
        {2, false, "a section's values after the sections scrolled down"},
        {3, false, "another section's values after those scrolled down"},
        {0, false, "the sections again"},
        {2, true, "the plots"},
        {0, true, "the sections in a new table after the plots"},
    };
    // Each step first scrolls the current table to its bottom and only then switches plots and the
    // selection; the table that follows must start at its first row.
    for (const auto &s : steps) {
        // After the plots step there is no table to scroll.
        if (Table(doc)) {
            platform::CListCtrl &list = Table(doc)->GetListCtrl();
            list.scrollToBottom();
            testing_support::processEvents();
            ASSERT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
        }
        doc->SetPlots(s.plots ? TRUE : FALSE);
        SelectItem(doc, s.item);
        if (s.item == 2 && s.plots)
            continue; // the plot pane: no table
        ExpectFirstRowAtTop(doc, s.when);
    }
    // View > Plots twice on a section's values: the plots, then a new table of the values.
    m_app->SetPlots(FALSE);
    // The application's plot setting and the document's are both cleared, so the selection shows a
    // table.
    doc->SetPlots(FALSE);
    SelectItem(doc, 3);
    Table(doc)->GetListCtrl().scrollToBottom();
    ASSERT_TRUE(Command(ID_VIEW_PLOTS));
    // The first View > Plots replaces the table with the plot pane; the second brings back a new
    // table, which must also start at the top.
    ASSERT_EQ(Table(doc), nullptr);
    ASSERT_TRUE(Command(ID_VIEW_PLOTS));
    ExpectFirstRowAtTop(doc, "the values in a new table after View > Plots twice");
}
