// The printout of a C3D window's group or parameter panel: what the panel shows, by the tables'
// printout rules (one-inch margins, their font, "Page n of N" under each page). The panel's fields
// come first on the first page, each a bold label before its value (or a line of its text block)
// and wrapped to the page's width; a parameter's values table follows, its headings on every
// page that shows rows of it. A pure layout gives the rectangles; the painter draws the texts.
#pragma once

#include "common/ListPrinting.h"

#include <QRect>
#include <QString>

#include <vector>

class QPaintDevice;

namespace platform {
class CDC;
class CListCtrl;
struct CPrintInfo;
} // namespace platform

namespace kinora {

// One field of a panel: its label (empty for a line of a text block) and its value.
struct PanelField
{
    QString label;
    QString value;
};

struct PanelPrintInput
{
    common::ListPrintInput table; // the page, its dots per inch, the values table (none: no widths)
    int labelWidth = 0;           // the labels' column, in device pixels
    std::vector<int> fieldLines;  // the lines each field's value takes
};

struct PanelPrintLayout
{
    common::ListPrintLayout table; // margins, columns, line height and footer of the tables
    bool hasTable = false;
    std::vector<QRect> labels; // each field's label and value on the first page
    std::vector<QRect> values;
    int firstPageRows = 0; // rows of the values table under the fields
    int rowsPerPage = 1;   // on the pages after the first
    int pageCount = 1;

    // The rows page (from 1) shows: the first and how many (0 outside the pages).
    int FirstRow(int page) const;
    int RowsOnPage(int page) const;
    // Where the values table's headings start on a page that shows rows (or, for an empty
    // table, on the first page); the rule under them and a row's cell.
    int TableTop(int page) const;
    QRect HeadingRect(int page, int col) const;
    int RuleY(int page) const;
    QRect CellRect(int page, int row, int col) const;
    // Whether the page shows the values table's headings.
    bool ShowsHeadings(int page) const;
};

PanelPrintLayout LayoutPanelPrint(const PanelPrintInput &input);

// The layout of the fields and the values table (null for none) on a device whose printable
// page is pageSize of its pixels.
PanelPrintLayout LayoutPanelPrint(const std::vector<PanelField> &fields,
                                  const platform::CListCtrl *values, const QPaintDevice &device,
                                  const QSize &pageSize);

// Draws page (from 1).
void PrintPanelPage(platform::CDC *pDC, const std::vector<PanelField> &fields,
                    const platform::CListCtrl *values, const PanelPrintLayout &layout, int page);

// The print steps of a panel: the page count on the program's printer and the framework's print
// dialog, the layout on the device the pages go to, and each page.
class CPanelPrintJob
{
public:
    platform::BOOL Prepare(platform::CView &view, const std::vector<PanelField> &fields,
                           const platform::CListCtrl *values, platform::CPrintInfo *pInfo);
    void Begin(const std::vector<PanelField> &fields, const platform::CListCtrl *values,
               platform::CDC *pDC, platform::CPrintInfo *pInfo);
    void Print(const std::vector<PanelField> &fields, const platform::CListCtrl *values,
               platform::CDC *pDC, const platform::CPrintInfo *pInfo) const;

private:
    PanelPrintLayout m_layout;
};

} // namespace kinora
