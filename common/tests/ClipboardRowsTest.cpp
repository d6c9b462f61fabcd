// Selected list rows onto the clipboard as text.
#include "common/ClipboardRows.h"

#include "platform/ui/CListCtrl.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace {

TEST(CopyListRows, SelectedRowsInListOrderJoinedByTwoBlanks)
{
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
    common::CopyListRows(list, 3);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First Frame  1  \r\nRate  120.000000  Hz\r\n");
    common::CopyListRows(list, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First Frame  1\r\nRate  120.000000\r\n");
}

} // namespace
