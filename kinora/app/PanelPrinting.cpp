// The printout of a C3D window's group and parameter panels.
#include "kinora/app/PanelPrinting.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace kinora {

using namespace platform;

namespace {

// One line, centred vertically in its rectangle, with '&' printed as written; used for labels.
constexpr UINT kLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kWrapped = DT_LEFT | DT_NOPREFIX; // top-aligned, wrapped at words

// What the steps of a page draw with: the device context, the tables' fonts at its resolution
// and the cells' padding.
struct PanelPage
{
    // The fonts are made at the device's vertical resolution, so their sizes hold on the printer.
    // The layout is kept by reference, so a PanelPage must not outlive it; PrintPanelPage keeps it
    // on its own stack.
    PanelPage(CDC *dc, const PanelPrintLayout &pageLayout)
        : pDC(dc), layout(pageLayout), dpiY(dc->GetDeviceCaps(LOGPIXELSY))
    {
        normal.m_font = common::ListPrintFont(dpiY, false);
        bold.m_font = common::ListPrintFont(dpiY, true);
    }
    // A cell's text rectangle: the cell without its padding at either side.
    QRect Inner(const QRect &r) const
    {
        // Only the sides lose padding; the full row height stays, so vertically centred text uses
        // the whole row.
        const int padding = layout.table.padding;
        return r.adjusted(padding, 0, -padding, 0);
    }

    CDC *pDC;
    const PanelPrintLayout &layout;
    int dpiY;
    CFont normal, bold;
};

// The fields on the first page: each label in bold, its value wrapped beside it.
void PrintFields(PanelPage &p, const std::vector<PanelField> &fields)
{
    const PanelPrintLayout &layout = p.layout;
    // The smallest of the three counts, so a field list that does not match the layout never
    // indexes past it: 5 fields laid out for 4 print 4.
    const std::size_t n = std::min({fields.size(), layout.labels.size(), layout.values.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // An empty label (a line of a text block) skips the bold draw, but its value still prints.
        if (!fields[i].label.isEmpty()) {
            p.pDC->SelectObject(&p.bold);
            p.pDC->DrawText(fields[i].label, p.Inner(layout.labels[i]), kLine);
        }
        p.pDC->SelectObject(&p.normal);
        // The first line centred as the label's, the next ones below it.
        const QPaintDevice *device = p.pDC->GetPainter() ? p.pDC->GetPainter()->device() : nullptr;
        // Without a painter device the height falls back to the row height, so the lead comes out
        // 0.
        const int height =
            device ? QFontMetrics(p.normal.m_font, device).height() : layout.table.rowHeight;
        // Pushes the wrapped value down by half the spare row height. With rowHeight 30 and a font
        // 24 high, the lead is 3, and the value's first line lines up with the centred label. A
        // font taller than the row gives 0.
        const int lead = std::max(0, (layout.table.rowHeight - height) / 2);
        p.pDC->DrawText(fields[i].value, p.Inner(layout.values[i]).adjusted(0, lead, 0, 0),
                        kWrapped);
    }
}

// The values table's headings in bold, as its columns align them.
void PrintHeadings(PanelPage &p, const CListCtrl &values, int page, int columns)
{
    // Without a model the headings are empty strings, but each column is still drawn in its place.
    const QAbstractItemModel *model = values.model();
    p.pDC->SelectObject(&p.bold);
    for (int col = 0; col < columns; ++col) {
        const QString heading =
            model ? model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        p.pDC->DrawText(heading, p.Inner(p.layout.HeadingRect(page, col)),
                        common::ListCellFormat(values.GetColumnFormat(col)));
    }
}

// The rule under the headings, from the body's left edge to the last column's right edge.
void PrintRule(PanelPage &p, CPen &rule, int page, int columns)
{
    const common::ListPrintLayout &table = p.layout.table;
    p.pDC->SelectObject(&rule);
    // The rule ends at the last column's right edge: lefts 300 and width 150 end it at 450. With
    // no columns it spans the whole body.
    const int right =
        columns > 0 ? table.lefts[std::size_t(columns - 1)] + table.widths[std::size_t(columns - 1)]
                    : table.body.right() + 1;
    p.pDC->MoveTo(table.body.left(), p.layout.RuleY(page));
    // At least one pixel long, even when no columns put the end at the left edge.
    p.pDC->LineTo(std::max(right, table.body.left() + 1), p.layout.RuleY(page));
}

// The rows of the values table the page shows.
void PrintRows(PanelPage &p, const CListCtrl &values, int page, int columns)
{
    p.pDC->SelectObject(&p.normal);
    // Rows from FirstRow up to but not including FirstRow + RowsOnPage; CellRect places each one
    // on the page.
    const int first = p.layout.FirstRow(page);
    const int last = first + p.layout.RowsOnPage(page);
    for (int row = first; row < last; ++row)
        for (int col = 0; col < columns; ++col)
            p.pDC->DrawText(values.GetItemText(row, col),
                            p.Inner(p.layout.CellRect(page, row, col)),
                            common::ListCellFormat(values.GetColumnFormat(col)));
}

// The values table's part on the page: headings, the rule under them, the rows.
void PrintValues(PanelPage &p, const CListCtrl &values, int page)
{
    // The smaller of the laid-out and the control's column counts, so a control that gained
    // columns after the layout never reads past its widths.
    const int columns = std::min(p.layout.table.Columns(), values.GetColumnCount());
    PrintHeadings(p, values, page, columns);
    // One pixel of rule per 100 dots per inch, at least one: 600 dpi gives 6. The pen is selected
    // in PrintRule and must live until the page is drawn.
    CPen rule(PS_SOLID, std::max(1, p.dpiY / 100), RGB(0, 0, 0));
    PrintRule(p, rule, page, columns);
    PrintRows(p, values, page, columns);
}

} // namespace

// Works on numbers alone, with no device. The rectangles of the fields are stacked from the body's
// top, then the table's rows are split into pages.
PanelPrintLayout LayoutPanelPrint(const PanelPrintInput &input)
{
    PanelPrintLayout layout;
    layout.table = common::LayoutListPrint(input.table);
    const common::ListPrintLayout &t = layout.table;
    // No values control means no widths, so the layout has no table.
    layout.hasTable = !input.table.widths.empty();
    const int line = t.rowHeight;
    // Clamped to the body's width, so a very wide label cannot push the values past the body's
    // right edge.
    const int labelWidth = std::clamp(input.labelWidth, 0, t.body.width());
    int y = t.body.top();
    for (const int lines : input.fieldLines) {
        // A value's rectangle is its line count times the row height, with fewer than one line
        // counted as one: 3 lines of 50 take 150. Its label stays one line tall.
        const int height = std::max(1, lines) * line;
        const int valueLeft = labelWidth > 0 ? t.body.left() + labelWidth : t.body.left();
        layout.labels.emplace_back(t.body.left(), y, labelWidth, line);
        // The width runs to the body's right edge, inclusive.
        layout.values.emplace_back(valueLeft, y, t.body.right() + 1 - valueLeft, height);
        y += height;
    }
    layout.rowsPerPage = t.rowsPerPage;
    if (!layout.hasTable)
        return layout;
    // A blank line between the fields and the table.
    const int top = input.fieldLines.empty() ? t.body.top() : y + line;
    // Keeps the heading and rule space between the table's top and its first row as the list
    // layout gives it.
    const int rowsTop = top + (t.rowsTop - t.body.top());
    // The rows that fit under the fields: with the body's bottom at 5999, rowsTop 2000 and rows of
    // 50, (6000 - 2000) / 50 = 80. Fields that fill the page give 0.
    layout.firstPageRows = std::max(0, (t.body.bottom() + 1 - rowsTop) / line);
    // The rows after the first page, spread at rowsPerPage a page and rounded up: 200 rows with 80
    // on the first page leave 120, which at 100 a page give 1 + 2 = 3 pages.
    const long long rest = std::max(0, t.rows - layout.firstPageRows);
    layout.pageCount =
        1 + static_cast<int>((rest + layout.rowsPerPage - 1) / std::max(1, layout.rowsPerPage));
    return layout;
}

int PanelPrintLayout::FirstRow(int page) const
{
    // Pages outside 1..pageCount, or no table, show no rows.
    if (!hasTable || page < 1 || page > pageCount)
        return 0;
    if (page == 1)
        return 0;
    // Counted in long long so a large page number cannot overflow, and capped at the table's row
    // count.
    const long long first = firstPageRows + static_cast<long long>(page - 2) * rowsPerPage;
    return static_cast<int>(std::min<long long>(first, table.rows));
}

int PanelPrintLayout::RowsOnPage(int page) const
{
    if (!hasTable || page < 1 || page > pageCount)
        return 0;
    // The last page gets what is left: in the 3-page example, page 3 starts at row 180 and shows
    // min(100, 20) = 20 rows.
    return std::min(page == 1 ? firstPageRows : rowsPerPage, table.rows - FirstRow(page));
}

bool PanelPrintLayout::ShowsHeadings(int page) const
{
    // The headings also print for an empty table, on page 1 alone. When the fields leave page 1 no
    // room for rows, the table starts on page 2.
    return hasTable && (RowsOnPage(page) > 0 || (page == 1 && table.rows == 0));
}

int PanelPrintLayout::TableTop(int page) const
{
    // On page 1 the table starts one blank row below the last field; on the other pages, and with
    // no fields, it starts at the body's top.
    if (page != 1 || values.empty())
        return table.body.top();
    return values.back().bottom() + 1 + table.rowHeight;
}

QRect PanelPrintLayout::HeadingRect(int page, int col) const
{
    const QRect heading = table.HeadingRect(col);
    // A null rectangle (a column outside the table) passes through unshifted.
    return heading.isNull() ? heading : heading.translated(0, TableTop(page) - table.body.top());
}

int PanelPrintLayout::RuleY(int page) const
{
    // Moved by the same offset as the headings, so the rule stays under them.
    return table.ruleY + TableTop(page) - table.body.top();
}

QRect PanelPrintLayout::CellRect(int page, int row, int col) const
{
    // k is the row's place on the page; a row not on this page, or a bad column, gives an empty
    // rectangle.
    const int k = row - FirstRow(page);
    if (k < 0 || k >= RowsOnPage(page) || col < 0 || col >= table.Columns())
        return {};
    const auto c = static_cast<std::size_t>(col);
    // The row's top: the list layout's first-row position, moved to this page's table top, plus k
    // rows. For example, rowsTop 400 on page 2 with k = 3 and rows 50 high gives 550.
    const int top = table.rowsTop + TableTop(page) - table.body.top() + k * table.rowHeight;
    return QRect(table.lefts[c], top, table.widths[c], table.rowHeight);
}

PanelPrintLayout LayoutPanelPrint(const std::vector<PanelField> &fields, const CListCtrl *values,
                                  const QPaintDevice &device, const QSize &pageSize)
{
    PanelPrintInput input;
    common::ListPrintInput &table = input.table;
    table.page = pageSize;
    table.dpiX = device.logicalDpiX();
    table.dpiY = device.logicalDpiY();
    const QFont bold = common::ListPrintFont(table.dpiY, true);
    // Bold metrics on the target device give the text height and the labels' widths.
    const QFontMetrics boldMetrics(bold, &device);
    table.textHeight = boldMetrics.height();
    if (values) {
        // The control's own resolution goes along with its column widths, which are in its pixels.
        table.screenDpiX = values->logicalDpiX();
        for (int col = 0; col < values->GetColumnCount(); ++col)
            table.widths.push_back(values->GetColumnWidth(col));
        table.rows = values->GetItemCount();
    }
    // The labels' column: the widest label and a gap of a quarter inch.
    for (const PanelField &field : fields)
        if (!field.label.isEmpty())
            input.labelWidth = std::max(
                input.labelWidth, boldMetrics.horizontalAdvance(field.label) + table.dpiX / 4);
    // A first layout taken only for the body width and the padding, which the fields' line counts
    // need before the real layout is made.
    const common::ListPrintLayout margins = common::LayoutListPrint(table);
    const QFontMetrics metrics(common::ListPrintFont(table.dpiY, false), &device);
    const int padding = margins.padding;
    for (const PanelField &field : fields) {
        const int left = field.label.isEmpty() ? 0 : input.labelWidth;
        // The value's room is the body width, less the label column when there is a label, less
        // both paddings, and at least 1. The height of 1 << 20 leaves room that only the width
        // wraps.
        const QRect room(0, 0, std::max(1, margins.body.width() - left - 2 * padding), 1 << 20);
        const int height =
            metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, field.value).height();
        // Lines are the wrapped height over the line spacing, rounded up and at least 1: a height
        // of 70 at a spacing of 24 gives 3.
        input.fieldLines.push_back(
            std::max(1, (height + metrics.lineSpacing() - 1) / std::max(1, metrics.lineSpacing())));
    }
    return LayoutPanelPrint(input);
}

void PrintPanelPage(CDC *pDC, const std::vector<PanelField> &fields, const CListCtrl *values,
                    const PanelPrintLayout &layout, int page)
{
    // No device or a page outside the layout draws nothing.
    if (!pDC || page < 1 || page > layout.pageCount)
        return;
    PanelPage p(pDC, layout);
    // SaveDC and RestoreDC return the device context to the caller in the state it was given,
    // after the fonts and pens this page selects.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    // The fields print on the first page only.
    if (page == 1)
        PrintFields(p, fields);
    if (values && layout.ShowsHeadings(page))
        PrintValues(p, *values, page);
    pDC->SelectObject(&p.normal);
    // The footer reads "Page n of N" in the normal font, in the footer rectangle of the layout.
    pDC->DrawText(QStringLiteral("Page %1 of %2").arg(page).arg(layout.pageCount),
                  layout.table.footer, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->RestoreDC(saved);
}

// Counts the pages on the program's printer, so the print dialog offers the right range. Without
// an app no maximum page is set, but the dialog still runs.
BOOL CPanelPrintJob::Prepare(CView &view, const std::vector<PanelField> &fields,
                             const CListCtrl *values, CPrintInfo *pInfo)
{
    if (!pInfo)
        return FALSE;
    if (CWinApp *app = AfxGetApp()) {
        QPrinter &printer = app->GetPrinter();
        m_layout =
            LayoutPanelPrint(fields, values, printer,
                             printer.pageLayout().paintRectPixels(printer.resolution()).size());
        pInfo->SetMaxPage(m_layout.pageCount);
    }
    return view.DoPreparePrinting(pInfo);
}

void CPanelPrintJob::Begin(const std::vector<PanelField> &fields, const CListCtrl *values, CDC *pDC,
                           CPrintInfo *pInfo)
{
    // Without a painter and its device nothing can be measured, so the layout from Prepare stays.
    if (!pDC || !pInfo || !pDC->GetPainter() || !pDC->GetPainter()->device())
        return;
    // The pages go to this device, which need not be the printer the dialog counted them on.
    m_layout =
        LayoutPanelPrint(fields, values, *pDC->GetPainter()->device(), pInfo->m_rectDraw.size());
    pInfo->SetMaxPage(m_layout.pageCount);
    // The device may give fewer pages than the dialog offered; the last page asked for is pulled
    // back to the real count.
    if (pInfo->m_nToPage > m_layout.pageCount)
        pInfo->m_nToPage = m_layout.pageCount;
}

void CPanelPrintJob::Print(const std::vector<PanelField> &fields, const CListCtrl *values, CDC *pDC,
                           const CPrintInfo *pInfo) const
{
    // Draws with the layout from Begin, or from Prepare when Begin had no device.
    if (pInfo)
        PrintPanelPage(pDC, fields, values, m_layout, pInfo->m_nCurPage);
}

} // namespace kinora
