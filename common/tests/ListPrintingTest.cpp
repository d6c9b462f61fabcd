// The printout of a report list: margins, column widths, rows per page and page count as a table
// of cases; a long cell kept inside its column; and a printed PDF's texts and pages.
#include "common/ListPrinting.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CView.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

using common::ListPrintInput;
using common::ListPrintLayout;
using platform::CListCtrl;

// Letter paper at 100 pixels an inch with a 16-pixel line: the body is 650 x 900 pixels, a line
// 20 pixels, the rows start 24 pixels under the body's top, so 43 rows fit a page.
ListPrintInput Letter(std::vector<int> widths, int rows)
{
    ListPrintInput input;
    input.page = QSize(850, 1100);
    input.dpiX = 100;
    input.dpiY = 100;
    input.screenDpiX = 100;
    input.widths = std::move(widths);
    input.rows = rows;
    input.textHeight = 16;
    return input;
}

TEST(LayoutListPrint, MarginsWidthsRowsAndPages)
{
    const struct
    {
        const char *name;
        ListPrintInput input;
        std::vector<int> lefts;
        std::vector<int> widths;
        int pages;
        int lastPageRows;
    } cases[] = {
        {"fits", Letter({200, 100}, 10), {100, 300}, {200, 100}, 1, 10},
        // 1,300 pixels in 650: every column at half its width.
        {"wider than the page", Letter({600, 700}, 10), {100, 400}, {300, 350}, 1, 10},
        {"one row", Letter({50}, 1), {100}, {50}, 1, 1},
        {"exactly a page full", Letter({50}, 43), {100}, {50}, 1, 43},
        {"a page and one row", Letter({50}, 44), {100}, {50}, 2, 1},
        // The headings still print, on one page.
        {"no rows", Letter({50, 60}, 0), {100, 150}, {50, 60}, 1, 0},
        {"no columns", Letter({}, 3), {}, {}, 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ListPrintLayout layout = common::LayoutListPrint(c.input);
        EXPECT_EQ(layout.body, QRect(100, 100, 650, 900));
        EXPECT_EQ(layout.footer, QRect(100, 1000, 650, 100));
        EXPECT_EQ(layout.lefts, c.lefts);
        EXPECT_EQ(layout.widths, c.widths);
        EXPECT_EQ(layout.rowHeight, 20);
        EXPECT_EQ(layout.ruleY, 120);
        EXPECT_EQ(layout.rowsTop, 124);
        EXPECT_EQ(layout.rowsPerPage, 43);
        EXPECT_EQ(layout.pageCount, c.pages);
        EXPECT_EQ(layout.RowsOnPage(c.pages), c.lastPageRows);
        EXPECT_EQ(layout.RowsOnPage(c.pages + 1), 0);
        // The headings are the same on every page, right under the top margin.
        for (int col = 0; col < layout.Columns(); ++col)
            EXPECT_EQ(layout.HeadingRect(col),
                      QRect(c.lefts[std::size_t(col)], 100, c.widths[std::size_t(col)], 20));
        // Each page's rows start under the rule, and the last one ends inside the body.
        for (int page = 1; page <= layout.pageCount; ++page) {
            const int first = layout.FirstRow(page);
            const int count = layout.RowsOnPage(page);
            EXPECT_EQ(first, (page - 1) * 43);
            if (count > 0 && layout.Columns() > 0) {
                EXPECT_EQ(layout.CellRect(first, 0).top(), 124);
                EXPECT_LE(layout.CellRect(first + count - 1, 0).bottom(), layout.body.bottom());
            }
        }
    }
}

TEST(LayoutListPrint, ScreenWidthsBecomeTheDevicesInches)
{
    // A 600-dpi printer: a 96-pixel column of the screen is an inch on paper, never stretched to
    // fill the page; a table wider than the page shrinks with its proportions.
    ListPrintInput input;
    input.page = QSize(5100, 6600);
    input.dpiX = 600;
    input.dpiY = 600;
    input.screenDpiX = 96;
    input.textHeight = 90;
    input.widths = {96, 192};
    EXPECT_EQ(common::LayoutListPrint(input).widths, (std::vector<int>{600, 1200}));
    input.widths = {960, 1920}; // 18 inches in 7.5
    const ListPrintLayout wide = common::LayoutListPrint(input);
    EXPECT_EQ(wide.widths, (std::vector<int>{1300, 2600}));
    EXPECT_EQ(wide.lefts, (std::vector<int>{600, 1900}));
}

// Dark pixels (text) of a picture inside a rectangle.
int DarkPixels(const QImage &image, const QRect &rect)
{
    int dark = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

TEST(PrintListPage, ALongCellStaysInsideItsColumn)
{
    testing_support::uiApp();
    CListCtrl list;
    list.InsertColumn(0, "Name", platform::LVCFMT_LEFT, 60);
    list.InsertColumn(1, "Value", platform::LVCFMT_RIGHT, 80);
    list.InsertItem(0, QString(200, QChar('W')));
    list.SetItemText(0, 1, "7");
    platform::CImageDC dc(850, 1100);
    ASSERT_TRUE(dc.IsValid());
    const ListPrintLayout layout =
        common::LayoutListPrint(list, *dc.GetPainter()->device(), dc.GetSize());
    common::PrintListPage(&dc, list, layout, 1);
    const QImage image = dc.GetImage();
    const QRect name = layout.CellRect(0, 0);
    const QRect value = layout.CellRect(0, 1);
    EXPECT_GT(DarkPixels(image, name), 0);
    // The long name ends at its text rectangle: the value's cell holds only the "7", drawn at
    // its right edge.
    EXPECT_EQ(
        DarkPixels(image, QRect(value.left(), value.top(), value.width() / 2, value.height())), 0);
    EXPECT_GT(DarkPixels(image,
                         QRect(value.center().x(), value.top(), value.width() / 2, value.height())),
              0);
    // Nothing right of the table on the row.
    EXPECT_EQ(DarkPixels(image, QRect(value.right() + 1, value.top(), 200, value.height())), 0);
    // The headings and their rule, and the page number.
    EXPECT_GT(DarkPixels(image, layout.HeadingRect(0)), 0);
    EXPECT_GT(DarkPixels(image, QRect(layout.body.left(), layout.ruleY, 10, 1)), 0);
    EXPECT_GT(DarkPixels(image, layout.footer), 0);
    image.save(testing_support::ScreenshotDir() + "/list-print-long-cell.png");
}

TEST(PrintListPage, PrintsTheTextsTheListShowsPageByPage)
{
    testing_support::uiApp();
    CListCtrl list;
    list.InsertColumn(0, "Frame", platform::LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Knee Angle", platform::LVCFMT_RIGHT, 120);
    // The texts come from the list's callback, as a long sample table's do.
    list.SetTextCallback([](int row, int col) {
        return col == 0 ? QString("F%1").arg(row + 1) : QString("%1.25").arg(row * 3);
    });
    const int rows = 150;
    for (int r = 0; r < rows; ++r)
        list.InsertItem(r, platform::LPSTR_TEXTCALLBACK);
    int pageCount = 0;
    const testing_support::PrintedPages pages = testing_support::PrintToPngPages(
        [&](QPrinter &printer) {
            QPainter painter(&printer);
            platform::CDC dc(&painter, &printer, true);
            const QSize size = printer.pageLayout().paintRectPixels(printer.resolution()).size();
            const ListPrintLayout layout = common::LayoutListPrint(list, printer, size);
            pageCount = layout.pageCount;
            for (int page = 1; page <= layout.pageCount; ++page) {
                if (page > 1)
                    printer.newPage();
                common::PrintListPage(&dc, list, layout, page);
                dc.GdiFlush();
            }
            return true;
        },
        "list-print-callback");
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    ASSERT_GT(pageCount, 1);
    EXPECT_EQ(pages.pngs.size(), pageCount);
    const QString first = testing_support::PdfPageText(pages.pdf, 1);
    if (first.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_TRUE(first.contains("Frame")) << first.toStdString();
    EXPECT_TRUE(first.contains("Knee Angle"));
    EXPECT_TRUE(first.contains("F1 "));
    EXPECT_TRUE(first.contains("0.25"));
    EXPECT_TRUE(first.contains(QString("Page 1 of %1").arg(pageCount)));
    // The last page repeats the headings and ends with the last row.
    const QString last = testing_support::PdfPageText(pages.pdf, pageCount);
    EXPECT_TRUE(last.contains("Knee Angle"));
    EXPECT_TRUE(last.contains("F150"));
    EXPECT_TRUE(last.contains("447.25"));
    EXPECT_FALSE(last.contains("F1 "));
    EXPECT_TRUE(last.contains(QString("Page %1 of %1").arg(pageCount)));
}

TEST(CListPrintJob, CountsThePagesOnTheDeviceAndStopsARangeAtTheLast)
{
    testing_support::uiApp();
    CListCtrl list;
    list.InsertColumn(0, "Frame", platform::LVCFMT_LEFT, 100);
    for (int r = 0; r < 100; ++r)
        list.InsertItem(r, QString::number(r + 1));
    platform::CImageDC dc(850, 1100);
    ASSERT_TRUE(dc.IsValid());
    const ListPrintLayout layout =
        common::LayoutListPrint(list, *dc.GetPainter()->device(), dc.GetSize());
    ASSERT_GT(layout.pageCount, 1);
    const struct
    {
        int from, to, expectedTo;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 99, layout.pageCount}};
    for (const auto &c : cases) {
        platform::CPrintInfo info;
        info.m_nFromPage = c.from;
        info.m_nToPage = c.to;
        info.m_rectDraw = QRect(QPoint(0, 0), dc.GetSize());
        common::CListPrintJob job;
        job.Begin(list, &dc, &info);
        EXPECT_EQ(info.GetMaxPage(), layout.pageCount) << c.to;
        EXPECT_EQ(info.m_nToPage, c.expectedTo) << c.to;
    }
}

} // namespace
