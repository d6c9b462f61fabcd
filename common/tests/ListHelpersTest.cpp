// Column widths fitted to texts and headings, and the selected rows of long lists.
#include "common/ListHelpers.h"

#include "platform/ui/CListCtrl.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>

namespace {

TEST(AutoSizeColumns, WiderOfContentAndHeadingAtLeastFiftyPlusTheExtra)
{
    // A widget needs the application object, so it is made before the list.
    testing_support::uiApp();
    platform::CListCtrl list;
    const QString longText = "Knee Flexion Angle Right (deg), cycle 12";
    const QString longHeading = "Analog Sampling Rate of the second plate";
    list.InsertColumn(0, "Label", platform::LVCFMT_LEFT, 200);
    list.InsertColumn(1, longHeading, platform::LVCFMT_LEFT, 200);
    list.InsertColumn(2, "X", platform::LVCFMT_RIGHT, 200);
    list.InsertColumn(3, "Unused", platform::LVCFMT_LEFT, 200);
    for (int r = 0; r < 3; ++r) {
        list.InsertItem(r, r == 1 ? longText : "a");
        list.SetItemText(r, 1, "1");
        list.SetItemText(r, 2, "7");
    }
    // The same font the list draws with, so the text widths below match the widths the sizing
    // measured.
    const QFontMetrics fm(list.font());
    struct Case
    {
        int nExtra;
        int columns;
    } cases[] = {{15, 3}, {0, 3}};
    for (const Case &c : cases) {
        common::AutoSizeColumns(list, c.columns, c.nExtra);
        // Content wins: the widest text fits with the cell's margins, and not much more.
        const int content = list.GetColumnWidth(0) - c.nExtra;
        EXPECT_GE(content, fm.horizontalAdvance(longText)) << c.nExtra;
        EXPECT_LE(content, fm.horizontalAdvance(longText) + 20) << c.nExtra;
        // The heading wins over a one-character content.
        EXPECT_EQ(list.GetColumnWidth(1) - c.nExtra, list.header()->sectionSizeHint(1));
        EXPECT_GE(list.GetColumnWidth(1) - c.nExtra, fm.horizontalAdvance(longHeading));
        // Both narrow: 50.
        EXPECT_EQ(list.GetColumnWidth(2), 50 + c.nExtra);
        // Columns past the count keep their width.
        EXPECT_EQ(list.GetColumnWidth(3), 200);
    }
    // The list must be left with painting updates enabled after sizing.
    EXPECT_TRUE(list.updatesEnabled());
}

TEST(AutoSizeColumns, EmptyListTakesTheHeading)
{
    testing_support::uiApp();
    platform::CListCtrl list;
    list.InsertColumn(0, "Sections", platform::LVCFMT_LEFT, 200);
    common::AutoSizeColumns(list, 1);
    // With no rows, only the heading counts, floored at 50. The 15 on top is the extra added when
    // none is passed.
    EXPECT_EQ(list.GetColumnWidth(0), std::max(50, list.header()->sectionSizeHint(0)) + 15);
}

TEST(GetSelectedItems, RowsBeyondSixteenBitsInRowOrder)
{
    testing_support::uiApp();
    platform::CListCtrl list;
    list.InsertColumn(0, "Sample");
    // 70001 rows, so row indexes pass 65535.
    for (int r = 0; r < 70001; ++r)
        list.InsertItem(r, QString::number(r));
    // Rows are selected out of order, with 65536 exactly 2^16, and are expected back in ascending
    // order.
    for (const int r : {70000, 4464, 65536, 3})
        list.SetItemState(r, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    // The stale 99 shows that the vector is replaced, not appended to.
    std::vector<int> rows = {99};
    EXPECT_EQ(common::GetSelectedItems(list, rows), 4);
    EXPECT_EQ(rows, (std::vector<int>{3, 4464, 65536, 70000}));
    for (const int r : {70000, 4464, 65536, 3})
        list.SetItemState(r, 0, platform::LVIS_SELECTED);
    // Once nothing is selected, the count is 0 and the vector is emptied.
    EXPECT_EQ(common::GetSelectedItems(list, rows), 0);
    EXPECT_TRUE(rows.empty());
}

} // namespace
