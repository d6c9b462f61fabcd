// The tables of a C3D window.
#include "kinora/app/CC3dListView.h"

#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/KinoraLists.h"
#include "kinora/app/ViewHints.h"

#include "common/ClipboardRows.h"
#include "common/ListHelpers.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/Text.h"

#include <memory>
#include <utility>

namespace kinora {

using namespace platform;

// The file is held by reference, not copied, so the document's file must outlive the list's text
// callback; the event column is moved in.
CC3dListView::SampleCells::SampleCells(const CC3d &c3d, int index, bool scale,
                                       std::vector<std::string> events, SampleRow row)
    : m_c3d(c3d), m_nIndex(index), m_bScale(scale), m_events(std::move(events)), m_row(row)
{}

QString CC3dListView::SampleCells::Text(int row, int col)
{
    // The event column has one entry per frame, so its size bounds the rows: any row outside it,
    // or a negative column, gives an empty cell.
    if (row < 0 || std::size_t(row) >= m_events.size() || col < 0)
        return {};
    // The list asks for the cells of one row after another: each row is made once.
    if (row != m_nRow) {
        // Only the last row is kept: asking for (5,0), (5,1), (5,2) builds row 5 once, and (6,0)
        // then replaces it.
        m_cells = m_row(m_c3d, m_nIndex, row, m_bScale, m_events[std::size_t(row)]);
        m_nRow = row;
    }
    // A column past the row's cells gives an empty text instead of failing.
    return std::size_t(col) < m_cells.size() ? FromWindows1252(m_cells[std::size_t(col)])
                                             : QString();
}

CC3dListView::CC3dListView()
{
    CListCtrl &list = GetListCtrl();
    // The double-clicked row goes to OnDblClk, and Copy is bound here so it works whichever table
    // is shown.
    QObject::connect(&list, &CListCtrl::dblClk, this, [this](int row, int) { OnDblClk(row); });
    OnCommand(ID_EDIT_COPY, &CC3dListView::OnEditCopy);
}

void CC3dListView::Refill()
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
    // A negative index means the list of all channels or points; otherwise one record's samples
    // are shown. Other kinds leave the list as it is.
    const bool whole = doc->GetSelIndex() < 0;
    switch (doc->GetSelKind()) {
    case SEL_HEADER:
        ShowHeaderTable();
        break;
    case SEL_EVENTS:
        ShowEventTable();
        break;
    case SEL_ANALOG:
        whole ? ShowChannelTable() : ShowChannelSamples();
        break;
    case SEL_POINT:
        whole ? ShowPointTable() : ShowPointSamples();
        break;
    default:
        break;
    }
}

void CC3dListView::ShowHeaderTable()
{
    // The header table keeps its 200-pixel columns.
    ShowTable(BuildHeaderTable(DocumentOf<CC3dDoc>(*this)->GetC3d()), false);
}

void CC3dListView::ShowEventTable()
{
    ShowTable(BuildEventTable(DocumentOf<CC3dDoc>(*this)->GetC3d()), true);
}

void CC3dListView::ShowChannelTable()
{
    ShowTable(BuildChannelTable(DocumentOf<CC3dDoc>(*this)->GetC3d()), true);
}

void CC3dListView::ShowPointTable()
{
    ShowTable(BuildPointTable(DocumentOf<CC3dDoc>(*this)->GetC3d()), true);
}

void CC3dListView::ShowSamples(const std::vector<std::string> &headings, SampleRow row)
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    const CC3d &c3d = doc->GetC3d();
    const int index = doc->GetSelIndex();
    // The whole-list case is refused before the columns change, so the list keeps what it had.
    if (index < 0)
        return;
    SetColumns(headings);
    // Both sample tables have one row per frame, for a channel as well as a point.
    const int frames = c3d.GetFrameCount();
    // A record holds up to millions of frames: the list asks for a row's texts when it needs
    // them (to paint, measure, copy), and they are made then, from the selection and the Scale
    // switch as they were when the table was filled.
    auto cells = std::make_shared<SampleCells>(c3d, index, doc->GetScale() != FALSE,
                                               BuildEventColumn(c3d, frames), row);
    CListCtrl &list = GetListCtrl();
    list.SetTextCallback([cells](int r, int c) { return cells->Text(r, c); });
    // Repainting is held off while every frame is inserted, so millions of rows cost no repaint
    // each.
    list.SetRedraw(FALSE);
    for (int i = 0; i < frames; ++i)
        list.InsertItem(i, LPSTR_TEXTCALLBACK);
    list.SetRedraw(TRUE);
    // Columns are sized after the rows exist, so the measuring asks for real texts.
    common::AutoSizeColumns(list, m_nColumns);
}

void CC3dListView::ShowChannelSamples()
{
    ShowSamples(ChannelSampleHeadings(DocumentOf<CC3dDoc>(*this)->GetC3d()), ChannelSampleRow);
}

void CC3dListView::ShowPointSamples()
{
    ShowSamples(PointSampleHeadings(), PointSampleRow);
}

void CC3dListView::OnDblClk(int row)
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    // Only the event table maps a row to an event, so double-clicks elsewhere do nothing; the row
    // index is the event index.
    if (!doc || doc->GetSelKind() != SEL_EVENTS)
        return;
    doc->ToggleEventShown(row);
}

void CC3dListView::OnEditCopy()
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
    // The column count depends on what is selected; zero or less means nothing in this table is
    // copied.
    const int columns = CopyColumnCount(doc->GetC3d(), doc->GetSelKind(), doc->GetSelIndex());
    if (columns <= 0)
        return;
    // The wait cursor stays up while every row is copied, which on a sample table can be millions
    // of rows.
    CWaitCursor wait;
    common::CopyListRows(GetListCtrl(), columns);
}

} // namespace kinora
