// Selected list rows onto the clipboard as text.
#include "common/ClipboardRows.h"

#include "platform/ui/CListCtrl.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Rows are selected out of order, 2 and then 0, yet they are copied in list order; cells are
// joined by two blanks and each row ends in CR LF.
TEST(CopyListRows, SelectedRowsInListOrderJoinedByTwoBlanks)
{
    // The clipboard needs the GUI application to exist.
    testing_support::uiApp();
    platform::CListCtrl list;
    list.InsertColumn(0, "Item");
    list.InsertColumn(1, "Value");
    list.InsertColumn(2, "Unit");
    const char *rows[][3] = {
        {"First Frame", "1", ""}, {"Last Frame", "450", ""}, {"Rate", "120.000000", "Hz"}};
    for (int r = 0; r < 3; ++r) {
        list.InsertItem(r, rows[r][0]);
        list.SetItemText(r, 1, rows[r][1]);
        list.SetItemText(r, 2, rows[r][2]);
    }
    list.SetItemState(2, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    list.SetItemState(0, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    // The second argument sets how many columns are copied: with 3, the empty Unit cell leaves "1"
    // followed by two blanks; with 2, the Unit column is left out.
    common::CopyListRows(list, 3);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First Frame  1  \r\nRate  120.000000  Hz\r\n");
    common::CopyListRows(list, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First Frame  1\r\nRate  120.000000\r\n");
}

TEST(CopyListRows, NoSelectedRowLeavesTheClipboardAsItWas)
{
    testing_support::uiApp();
    platform::CListCtrl list;
    list.InsertColumn(0, "Sections");
    const struct
    {
        const char *what;
        int rows;
    } cases[] = {{"empty list", 0}, {"rows, none selected", 3}};
    for (const auto &c : cases) {
        list.DeleteAllItems();
        for (int r = 0; r < c.rows; ++r)
            list.InsertItem(r, QString("Section %1").arg(r));
        // A known text is set before each copy to show that nothing is written when no row is
        // selected.
        QGuiApplication::clipboard()->setText("kept from before");
        common::CopyListRows(list, 1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept from before") << c.what;
    }
    // Selected rows past 65,535 are copied like any other.
    for (int r = 3; r < 65540; ++r)
        list.InsertItem(r, QString("Section %1").arg(r));
    // Row 65537 would read as row 1, "Section 1", if its index were cut to 16 bits, so the
    // expected text tells the two apart.
    list.SetItemState(65537, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    common::CopyListRows(list, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Section 65537\r\n");
}

} // namespace
