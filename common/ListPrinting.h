// The printout of a report list: its headings and rows, page after page, inside one-inch margins,
// with "Page n of N" under each page. A pure layout gives the rectangles of a page; the painter
// draws the texts the list shows into them; CListPrintJob carries a view's print steps.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QFont>
#include <QRect>

#include <vector>

class QPaintDevice;

namespace platform {
class CDC;
class CListCtrl;
class CView;
struct CPrintInfo;
} // namespace platform

namespace common {

// What the layout is made from, all in device pixels unless said otherwise.
struct ListPrintInput
{
    QSize page;              // the printable page
    int dpiX = 0;            // device pixels per inch across
    int dpiY = 0;            // and down
    int screenDpiX = 96;     // the pixels per inch the column widths were measured in
    std::vector<int> widths; // each column's width on the screen
    int rows = 0;            // the table's row count
    int textHeight = 0;      // one line of the printing font
};

struct ListPrintLayout
{
    QRect body;              // inside the margins
    std::vector<int> lefts;  // each column's left edge
    std::vector<int> widths; // and its width on the page
    int rowHeight = 1;       // a heading's or a row's line
    int rowsTop = 0;         // where the first row of a page starts
    int ruleY = 0;           // the rule under the headings
    int padding = 0;         // between a cell's edge and its text
    int rowsPerPage = 1;
    int pageCount = 1;
    int rows = 0;
    QRect footer; // the bottom margin, where the page number is centred

    int Columns() const { return static_cast<int>(widths.size()); }
    // The heading of a column (the same on every page).
    QRect HeadingRect(int col) const;
    // The first row (from 0) page (from 1) shows, and how many it shows (0 outside the pages).
    int FirstRow(int page) const;
    int RowsOnPage(int page) const;
    // The cell of a row of the table, on the page that shows it.
    QRect CellRect(int row, int col) const;
    // The part of a cell its text goes in; the text is clipped to it.
    QRect TextRect(const QRect &cell) const { return cell.adjusted(padding, 0, -padding, 0); }
};

// One-inch margins; the columns at their screen widths converted to the device, scaled down
// together when the table is wider than the margins allow (never up); as many rows a page as fit
// under the headings, and at least one page, so that an empty table prints its headings.
ListPrintLayout LayoutListPrint(const ListPrintInput &input);

// The layout of a list on a device: the list's column widths and rows, the page of the device
// (pageSize in its pixels) and the printing font's line.
ListPrintLayout LayoutListPrint(const platform::CListCtrl &list, const QPaintDevice &device,
                                const QSize &pageSize);

// Draws page (from 1) of the list's texts: the headings bold with a rule under them, the rows'
// cells each clipped to its rectangle and aligned as its column is, and "Page n of N" centred in
// the bottom margin; in Arial 9 point.
void PrintListPage(platform::CDC *pDC, const platform::CListCtrl &list,
                   const ListPrintLayout &layout, int page);

// The printouts' font: Arial 9 point on a device of dpiY dots an inch, bold or not.
QFont ListPrintFont(int dpiY, bool bold);
// How a cell's text sits in its rectangle: on one line, aligned as its column is (an LVCFMT_).
platform::UINT ListCellFormat(int columnFormat);

// The print steps of a view that prints a list.
class CListPrintJob
{
public:
    // The page count of the list on the program's printer, then the framework's print dialog.
    platform::BOOL Prepare(platform::CView &view, const platform::CListCtrl &list,
                           platform::CPrintInfo *pInfo);
    // The layout on the device the pages go to, and its page count.
    void Begin(const platform::CListCtrl &list, platform::CDC *pDC, platform::CPrintInfo *pInfo);
    // The page being printed.
    void Print(const platform::CListCtrl &list, platform::CDC *pDC,
               const platform::CPrintInfo *pInfo) const;

private:
    ListPrintLayout m_layout;
};

// A list view (Base, whose GetListCtrl gives its list) that prints its table as it is shown.
template <class Base> class CPrintsList : public Base
{
public:
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override
    {
        return m_print.Prepare(*this, this->GetListCtrl(), pInfo);
    }
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        m_print.Begin(this->GetListCtrl(), pDC, pInfo);
    }
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override
    {
        m_print.Print(this->GetListCtrl(), pDC, pInfo);
    }

protected:
    using Base::Base;

private:
    CListPrintJob m_print;
};

} // namespace common
