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

namespace kinora {

using namespace platform;

CC3dListView::CC3dListView()
{
    CListCtrl &list = GetListCtrl();
    QObject::connect(&list, &CListCtrl::dblClk, this, [this](int row, int) { OnDblClk(row); });
    OnCommand(ID_EDIT_COPY, &CC3dListView::OnEditCopy);
}

void CC3dListView::Refill()
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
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
    if (index < 0)
        return;
    const int frames = c3d.GetFrameCount();
    const std::vector<std::string> events = BuildEventColumn(c3d, frames);
    ListTable table{headings,
                    std::vector<std::vector<std::string>>(std::size_t(std::max(frames, 0)))};
    for (int i = 0; i < frames; ++i)
        table.rows[std::size_t(i)] =
            row(c3d, index, i, doc->GetScale() != FALSE, events[std::size_t(i)]);
    ShowTable(table, true);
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
    if (!doc || doc->GetSelKind() != SEL_EVENTS)
        return;
    doc->ToggleEventShown(row);
}

void CC3dListView::OnEditCopy()
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!doc)
        return;
    const int columns = CopyColumnCount(doc->GetC3d(), doc->GetSelKind(), doc->GetSelIndex());
    if (columns <= 0)
        return;
    CWaitCursor wait;
    common::CopyListRows(GetListCtrl(), columns);
}

} // namespace kinora
