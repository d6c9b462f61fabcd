// The tables of a C3D window.
#include "kinora/app/CC3dListView.h"

#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/ViewHints.h"

#include "common/ClipboardRows.h"
#include "common/ListHelpers.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

CC3dListView::CC3dListView()
{
    CListCtrl &list = GetListCtrl();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetMultipleSelection(true);
    QObject::connect(&list, &CListCtrl::dblClk, this, [this](int row, int) { OnDblClk(row); });
    OnCommand(ID_EDIT_COPY, &CC3dListView::OnEditCopy);
    OnUpdateCommandUI(ID_EDIT_COPY, &CC3dListView::OnUpdateEditCopy);
    EnableStandardPrinting();
}

CC3dDoc *CC3dListView::GetC3dDoc() const
{
    return dynamic_cast<CC3dDoc *>(GetDocument());
}

void CC3dListView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
}

void CC3dListView::OnUpdate(CView *, long lHint, CObject *)
{
    CC3dDoc *doc = GetC3dDoc();
    if (!doc || !HasHint(lHint, RefreshPane))
        return;
    CWaitCursor wait;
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

void CC3dListView::SetColumns(const std::vector<std::string> &headings)
{
    CListCtrl &list = GetListCtrl();
    list.DeleteAllItems();
    for (int col = m_nColumns - 1; col >= 0; --col)
        list.DeleteColumn(col);
    m_nColumns = int(headings.size());
    for (int col = 0; col < m_nColumns; ++col)
        list.InsertColumn(col, FromWindows1252(headings[std::size_t(col)]), LVCFMT_LEFT, 200);
}

void CC3dListView::FillRows(const std::vector<std::vector<std::string>> &rows)
{
    CListCtrl &list = GetListCtrl();
    list.SetRedraw(FALSE);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto &cells = rows[r];
        const int row =
            list.InsertItem(int(r), cells.empty() ? QString() : FromWindows1252(cells[0]));
        for (std::size_t c = 1; c < cells.size(); ++c)
            list.SetItemText(row, int(c), FromWindows1252(cells[c]));
    }
    list.SetRedraw(TRUE);
}

void CC3dListView::ShowHeaderTable()
{
    const C3dTable table = BuildHeaderTable(GetC3dDoc()->GetC3d());
    SetColumns(table.headings);
    FillRows(table.rows);
}

void CC3dListView::ShowEventTable()
{
    const C3dTable table = BuildEventTable(GetC3dDoc()->GetC3d());
    SetColumns(table.headings);
    FillRows(table.rows);
    common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

void CC3dListView::ShowChannelTable()
{
    const C3dTable table = BuildChannelTable(GetC3dDoc()->GetC3d());
    SetColumns(table.headings);
    FillRows(table.rows);
    common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

void CC3dListView::ShowPointTable()
{
    const C3dTable table = BuildPointTable(GetC3dDoc()->GetC3d());
    SetColumns(table.headings);
    FillRows(table.rows);
    common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

void CC3dListView::ShowChannelSamples()
{
    CC3dDoc *doc = GetC3dDoc();
    const CC3d &c3d = doc->GetC3d();
    const int channel = doc->GetSelIndex();
    if (channel < 0)
        return;
    SetColumns(ChannelSampleHeadings(c3d));
    const int frames = c3d.GetFrameCount();
    const std::vector<std::string> events = BuildEventColumn(c3d, frames);
    std::vector<std::vector<std::string>> rows(std::size_t(frames > 0 ? frames : 0));
    for (int i = 0; i < frames; ++i)
        rows[std::size_t(i)] =
            ChannelSampleRow(c3d, channel, i, doc->GetScale() != FALSE, events[std::size_t(i)]);
    FillRows(rows);
    common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

void CC3dListView::ShowPointSamples()
{
    CC3dDoc *doc = GetC3dDoc();
    const CC3d &c3d = doc->GetC3d();
    const int point = doc->GetSelIndex();
    if (point < 0)
        return;
    SetColumns(PointSampleHeadings());
    const int frames = c3d.GetFrameCount();
    const std::vector<std::string> events = BuildEventColumn(c3d, frames);
    std::vector<std::vector<std::string>> rows(std::size_t(frames > 0 ? frames : 0));
    for (int i = 0; i < frames; ++i)
        rows[std::size_t(i)] =
            PointSampleRow(c3d, point, i, doc->GetScale() != FALSE, events[std::size_t(i)]);
    FillRows(rows);
    common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

void CC3dListView::OnDblClk(int row)
{
    CC3dDoc *doc = GetC3dDoc();
    if (!doc || doc->GetSelKind() != SEL_EVENTS)
        return;
    doc->ToggleEventShown(row);
}

void CC3dListView::OnEditCopy()
{
    CC3dDoc *doc = GetC3dDoc();
    if (!doc)
        return;
    const int columns = CopyColumnCount(doc->GetC3d(), doc->GetSelKind(), doc->GetSelIndex());
    if (columns <= 0)
        return;
    CWaitCursor wait;
    common::CopyListRows(GetListCtrl(), columns);
}

void CC3dListView::OnUpdateEditCopy(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

} // namespace kinora
