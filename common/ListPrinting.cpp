// The printout of a report list.
#include "common/ListPrinting.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPrinter>

#include <algorithm>

namespace common {

using namespace platform;

namespace {

// The plots' printouts use Arial too; 9 point keeps a wide table readable.
constexpr int kFontTenths = 90;

} // namespace

// The pixel size is dpiY * 90 / 720, that is 9 points on this device. For example, 600 dpi gives
// 75 pixels. The product is taken in 64 bits, and the size is held at least at 1 for a tiny dpiY.
QFont ListPrintFont(int dpiY, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // As CFont::CreatePointFont scales a point size to the device.
    font.setPixelSize(
        std::max(1, static_cast<int>(static_cast<long long>(dpiY) * kFontTenths / 720)));
    font.setBold(bold);
    return font;
}

UINT ListCellFormat(int columnFormat)
{
    // Only the low two bits of the column format are tested, and anything other than right or
    // centre aligns left. DT_NOPREFIX draws an "&" in a cell as it stands.
    const UINT align = (columnFormat & 3) == LVCFMT_RIGHT    ? DT_RIGHT
                       : (columnFormat & 3) == LVCFMT_CENTER ? DT_CENTER
                                                             : DT_LEFT;
    return align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
}

QRect ListPrintLayout::HeadingRect(int col) const
{
    // A column outside the layout gives an empty rectangle. Headings always sit on the body's top
    // line.
    if (col < 0 || col >= Columns())
        return {};
    const auto c = static_cast<std::size_t>(col);
    return QRect(lefts[c], body.top(), widths[c], rowHeight);
}

int ListPrintLayout::FirstRow(int page) const
{
    // The product is taken in 64 bits and capped at rows. With 0 rows, page 1 therefore starts at
    // 0.
    if (page < 1 || page > pageCount)
        return 0;
    return static_cast<int>(
        std::min<long long>(static_cast<long long>(page - 1) * rowsPerPage, rows));
}

int ListPrintLayout::RowsOnPage(int page) const
{
    if (page < 1 || page > pageCount)
        return 0;
    // For example, 25 rows at 10 a page: page 3 starts at row 20 and shows 5 rows.
    return std::min(rowsPerPage, rows - FirstRow(page));
}

QRect ListPrintLayout::CellRect(int row, int col) const
{
    if (row < 0 || row >= rows || col < 0 || col >= Columns())
        return {};
    const auto c = static_cast<std::size_t>(col);
    // row % rowsPerPage is the row's line on its own page. For example, row 23 at 10 a page is
    // drawn three row heights below rowsTop.
    return QRect(lefts[c], rowsTop + (row % rowsPerPage) * rowHeight, widths[c], rowHeight);
}

ListPrintLayout LayoutListPrint(const ListPrintInput &input)
{
    ListPrintLayout layout;
    // Clamping to 1 avoids dividing by zero when a device reports no resolution. Its margins then
    // shrink to one pixel.
    const int dpiX = std::max(1, input.dpiX);
    const int dpiY = std::max(1, input.dpiY);
    // One inch all round; a page too small for that still keeps a body of one pixel.
    const int right = std::max(dpiX + 1, input.page.width() - dpiX);
    const int bottom = std::max(dpiY + 1, input.page.height() - dpiY);
    layout.body = QRect(QPoint(dpiX, dpiY), QPoint(right - 1, bottom - 1));
    layout.footer = QRect(dpiX, bottom, right - dpiX, dpiY);
    layout.rows = std::max(0, input.rows);

    // The screen's widths in the device's pixels, as much as fits across the body (never more
    // than on the screen).
    const int screenDpi = std::max(1, input.screenDpiX);
    std::vector<long long> device;
    long long total = 0;
    for (int width : input.widths) {
        // The conversion works like this: 100 screen pixels at 96 dpi become 625 on a 600 dpi
        // device. A negative width counts as 0.
        device.push_back(static_cast<long long>(std::max(0, width)) * dpiX / screenDpi);
        total += device.back();
    }
    const long long available = layout.body.width();
    int x = layout.body.left();
    for (long long width : device) {
        // Each width shrinks in proportion, so 625 of a total of 8000 becomes 468 when 6000 fit.
        // Integer division can leave the columns a few pixels short of the body's right edge.
        if (total > available)
            width = width * available / total;
        layout.lefts.push_back(x);
        layout.widths.push_back(static_cast<int>(width));
        x += static_cast<int>(width);
    }

    const int text = std::max(1, input.textHeight);
    // A row is its text plus a quarter of it, and always at least one pixel more.
    layout.rowHeight = text + std::max(1, text / 4);
    layout.padding = std::max(1, dpiX / 20);
    layout.ruleY = layout.body.top() + layout.rowHeight;
    layout.rowsTop = layout.ruleY + std::max(1, text / 4);
    // body.bottom() is inclusive, hence the + 1. When not even one row fits under the headings,
    // one is still placed.
    layout.rowsPerPage =
        std::max(1, (layout.body.bottom() + 1 - layout.rowsTop) / layout.rowHeight);
    // This is a ceiling division: 25 rows at 10 a page gives (25 + 9) / 10 = 3.
    layout.pageCount = std::max(
        1, static_cast<int>((static_cast<long long>(layout.rows) + layout.rowsPerPage - 1) /
                            layout.rowsPerPage));
    return layout;
}

ListPrintLayout LayoutListPrint(const CListCtrl &list, const QPaintDevice &device,
                                const QSize &pageSize)
{
    ListPrintInput input;
    input.page = pageSize;
    input.dpiX = device.logicalDpiX();
    input.dpiY = device.logicalDpiY();
    // The list's own dpi is the unit its column widths are in.
    input.screenDpiX = list.logicalDpiX();
    for (int col = 0; col < list.GetColumnCount(); ++col)
        input.widths.push_back(list.GetColumnWidth(col));
    input.rows = list.GetItemCount();
    // The line is measured with the bold font, the heavier of the two, on the target device.
    input.textHeight = QFontMetrics(ListPrintFont(input.dpiY, true), &device).height();
    return LayoutListPrint(input);
}

void PrintListPage(CDC *pDC, const CListCtrl &list, const ListPrintLayout &layout, int page)
{
    // A missing DC or a page outside the layout draws nothing.
    if (!pDC || page < 1 || page > layout.pageCount)
        return;
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    CFont normal, bold;
    normal.m_font = ListPrintFont(dpiY, false);
    bold.m_font = ListPrintFont(dpiY, true);
    // RestoreDC with this value puts back the DC's state, including its selected objects, after
    // the page.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));

    const QAbstractItemModel *model = list.model();
    // The lesser of the two counts is used, so that a list whose columns changed since the layout
    // indexes neither beyond the other.
    const int columns = std::min(layout.Columns(), list.GetColumnCount());
    pDC->SelectObject(&bold);
    for (int col = 0; col < columns; ++col) {
        // A list without a model prints empty headings.
        const QString heading =
            model ? model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        pDC->DrawText(heading, layout.TextRect(layout.HeadingRect(col)),
                      ListCellFormat(list.GetColumnFormat(col)));
    }
    // The rule is dpiY / 100 thick, for example 6 pixels at 600 dpi, and at least 1.
    CPen rule(PS_SOLID, std::max(1, dpiY / 100), RGB(0, 0, 0));
    pDC->SelectObject(&rule);
    // The rule ends at the last column's right edge, or spans the body when there are no columns.
    // The max below keeps it at least one pixel long.
    const int ruleRight = columns > 0 ? layout.lefts[std::size_t(columns - 1)] +
                                            layout.widths[std::size_t(columns - 1)]
                                      : layout.body.right() + 1;
    pDC->MoveTo(layout.body.left(), layout.ruleY);
    pDC->LineTo(std::max(ruleRight, layout.body.left() + 1), layout.ruleY);

    pDC->SelectObject(&normal);
    const int first = layout.FirstRow(page);
    const int last = first + layout.RowsOnPage(page);
    for (int row = first; row < last; ++row)
        for (int col = 0; col < columns; ++col)
            // The list's own text, so that a list that makes its texts on demand prints them.
            pDC->DrawText(list.GetItemText(row, col), layout.TextRect(layout.CellRect(row, col)),
                          ListCellFormat(list.GetColumnFormat(col)));

    pDC->DrawText(QStringLiteral("Page %1 of %2").arg(page).arg(layout.pageCount), layout.footer,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->RestoreDC(saved);
}

BOOL CListPrintJob::Prepare(CView &view, const CListCtrl &list, CPrintInfo *pInfo)
{
    // Without print info, FALSE is returned and no dialog is shown.
    if (!pInfo)
        return FALSE;
    // Without an application object, the maximum page is left as it was, but the dialog is still
    // shown.
    if (CWinApp *app = AfxGetApp()) {
        QPrinter &printer = app->GetPrinter();
        // The page is the printer's printable rectangle in its own pixels at its resolution.
        m_layout = LayoutListPrint(
            list, printer, printer.pageLayout().paintRectPixels(printer.resolution()).size());
        pInfo->SetMaxPage(m_layout.pageCount);
    }
    return view.DoPreparePrinting(pInfo);
}

void CListPrintJob::Begin(const CListCtrl &list, CDC *pDC, CPrintInfo *pInfo)
{
    if (!pDC || !pInfo || !pDC->GetPainter() || !pDC->GetPainter()->device())
        return;
    // The pages go to this device, which need not be the printer the dialog counted them on.
    m_layout = LayoutListPrint(list, *pDC->GetPainter()->device(), pInfo->m_rectDraw.size());
    pInfo->SetMaxPage(m_layout.pageCount);
    // A range chosen past the last page would come out as blank sheets.
    if (pInfo->m_nToPage > m_layout.pageCount)
        pInfo->m_nToPage = m_layout.pageCount;
}

void CListPrintJob::Print(const CListCtrl &list, CDC *pDC, const CPrintInfo *pInfo) const
{
    // Without print info nothing is printed. m_nCurPage counts from 1, as the layout's pages do.
    if (pInfo)
        PrintListPage(pDC, list, m_layout, pInfo->m_nCurPage);
}

} // namespace common
