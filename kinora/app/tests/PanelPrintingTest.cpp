// The layout of a printed group or parameter panel as a table: the fields on the first page, the
// values table under them and on the pages that follow, inside the tables' one-inch margins.
#include "kinora/app/PanelPrinting.h"

#include <gtest/gtest.h>

using namespace kinora;

TEST(PanelPrinting, FieldsThenTheValuesOverThePages)
{
    // A page of 850 x 1100 at 100 dots per inch, lines 12 + 3 high: 650 x 900 inside the margins.
    struct Case
    {
        const char *what;
        std::vector<int> fieldLines;
        bool table;
        int rows;
        int firstPageRows; // rows under the fields
        int pages;
        int lastPageRows;
    } cases[] = {
        {"group", {1, 1, 2, 1}, false, 0, 0, 1, 0},
        // Five lines of fields, a blank line, headings and rule: 52 rows below, 58 on a page after
        // it.
        {"few values", {1, 1, 1, 1, 1}, true, 51, 52, 1, 51},
        {"two pages", {1, 1, 1, 1, 1}, true, 53, 52, 2, 1},
        {"full second page", {1, 1, 1, 1, 1}, true, 52 + 58, 52, 2, 58},
        {"third page", {1, 1, 1, 1, 1}, true, 52 + 58 + 1, 52, 3, 1},
        // No values: the headings alone on the one page.
        {"empty table", {1, 1, 1, 1, 1}, true, 0, 52, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PanelPrintInput input;
        input.table.page = QSize(850, 1100);
        input.table.dpiX = input.table.dpiY = input.table.screenDpiX = 100;
        input.table.textHeight = 12;
        input.table.rows = c.rows;
        if (c.table)
            input.table.widths = {50, 250};
        input.labelWidth = c.table ? 0 : 120;
        input.fieldLines = c.fieldLines;
        const PanelPrintLayout layout = LayoutPanelPrint(input);
        EXPECT_EQ(layout.pageCount, c.pages);
        EXPECT_EQ(layout.RowsOnPage(1), std::min(c.rows, c.firstPageRows));
        EXPECT_EQ(layout.RowsOnPage(c.pages), c.pages > 1 ? c.lastPageRows : std::min(c.rows, 52));
        EXPECT_EQ(layout.RowsOnPage(c.pages + 1), 0);
        // The fields from the top margin down, each as many lines high as it takes.
        ASSERT_EQ(layout.values.size(), c.fieldLines.size());
        int y = 100;
        for (std::size_t i = 0; i < c.fieldLines.size(); ++i) {
            EXPECT_EQ(layout.values[i].top(), y);
            EXPECT_EQ(layout.values[i].height(), c.fieldLines[i] * 15);
            EXPECT_EQ(layout.values[i].left(), 100 + input.labelWidth);
            EXPECT_EQ(layout.values[i].right(), 749);
            EXPECT_EQ(layout.labels[i], QRect(100, y, input.labelWidth, 15));
            y += c.fieldLines[i] * 15;
        }
        EXPECT_EQ(layout.table.footer, QRect(100, 1000, 650, 100));
        if (!c.table) {
            EXPECT_FALSE(layout.ShowsHeadings(1));
            continue;
        }
        // Under the fields and a blank line on the first page, from the top margin after it.
        EXPECT_TRUE(layout.ShowsHeadings(1));
        EXPECT_EQ(layout.HeadingRect(1, 1), QRect(150, y + 15, 250, 15));
        EXPECT_EQ(layout.RuleY(1), y + 30);
        if (c.rows > 0) {
            EXPECT_EQ(layout.CellRect(1, 0, 0), QRect(100, y + 33, 50, 15));
        }
        for (int page = 2; page <= c.pages; ++page) {
            EXPECT_TRUE(layout.ShowsHeadings(page));
            EXPECT_EQ(layout.HeadingRect(page, 0), QRect(100, 100, 50, 15));
            const int first = layout.FirstRow(page);
            EXPECT_EQ(first, c.firstPageRows + (page - 2) * 58);
            EXPECT_EQ(layout.CellRect(page, first, 1), QRect(150, 118, 250, 15));
            // Every row of the page lies above the bottom margin.
            EXPECT_LE(layout.CellRect(page, first + layout.RowsOnPage(page) - 1, 1).bottom(), 999);
            EXPECT_TRUE(layout.CellRect(page, first - 1, 1).isNull());
        }
        const int lastOnFirst = layout.RowsOnPage(1) - 1;
        if (lastOnFirst >= 0) {
            EXPECT_LE(layout.CellRect(1, lastOnFirst, 1).bottom(), 999);
        }
    }
}
