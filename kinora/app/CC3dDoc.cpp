// A C3D window's document.
#include "kinora/app/CC3dDoc.h"

#include "kinora/app/C3dPlotRules.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/KinoraPanes.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"
#include "kinora/models/CC3dPreread.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CmdUIToggle.h"

namespace kinora {

using namespace platform;

// Each of the four View switches is bound to its toggle handler and to an update handler that
// shows the switch's current state on its menu item or button.
CC3dDoc::CC3dDoc() : CKinoraDoc(ID_VIEW_OPTIONS_DOC, PaneClass(C3dPane::Tree))
{
    OnCommand(ID_VIEW_SCALE, &CC3dDoc::OnScaleData);
    OnCommand(ID_VIEW_PLOTS, &CC3dDoc::OnPlots);
    OnCommand(ID_VIEW_INTERPOLATE, &CC3dDoc::OnInterpolate);
    OnCommand(ID_VIEW_EVENTS, &CC3dDoc::OnShowEvents);
    OnUpdateCommandUI(ID_VIEW_SCALE, &CC3dDoc::OnUpdateScaleData);
    OnUpdateCommandUI(ID_VIEW_PLOTS, &CC3dDoc::OnUpdatePlots);
    OnUpdateCommandUI(ID_VIEW_INTERPOLATE, &CC3dDoc::OnUpdateInterpolate);
    OnUpdateCommandUI(ID_VIEW_EVENTS, &CC3dDoc::OnUpdateShowEvents);
}

bool CC3dDoc::ReadFile(const std::string &path)
{
    // The message sink is set before either path is taken, so both the preread copy and a fresh
    // open report to this document's messages.
    m_c3d.SetMessageSink(&Messages());
    // The file the command line names may have been read as the program started.
    if (CC3dPreread::Take(path, m_c3d))
        return true;
    // Only reached when no preread copy matched the path; the result of Open is the result of the
    // read.
    m_c3d.SetFileName(path);
    return m_c3d.Open();
}

void CC3dDoc::CloseFile()
{
    m_c3d.Close();
    // The labels belong to the plots last painted from this file, so they go with it.
    m_arYLabels.clear();
}

void CC3dDoc::TakeOptions(const CKinoraApp &app)
{
    SetOptions(app.GetC3dOptions());
}

void CC3dDoc::SetOptions(const C3dViewOptions &options)
{
    // Only the five switches are copied; no view is told, so a caller that changes them on an open
    // window must update the views itself.
    m_bPlots = options.plots;
    m_fPlotSize = options.plotSize;
    m_bScale = options.scale;
    m_bSmooth = options.smooth;
    m_bShowEvents = options.showEvents;
}

namespace {

// Item index of the items when it is one of them, else null.
template <class Item> const Item *ItemAt(const std::vector<Item> &items, int index)
{
    // The negative test comes before the cast, so -1 gives null instead of wrapping to a huge
    // size_t: with 3 items, -1 and 3 give null and 0 to 2 give an item.
    return index >= 0 && std::size_t(index) < items.size() ? &items[std::size_t(index)] : nullptr;
}

} // namespace

const CGroup *CC3dDoc::GetSelectedGroup() const
{
    // The index is read only when the kind matches, so a channel index left over never picks a
    // group.
    return m_nSelKind == SEL_GROUP ? ItemAt(m_c3d.GetGroups(), m_nSelIndex) : nullptr;
}

const CParam *CC3dDoc::GetSelectedParam() const
{
    return m_nSelKind == SEL_PARAM ? ItemAt(m_c3d.GetParams(), m_nSelIndex) : nullptr;
}

bool CC3dDoc::IsRecordShown() const
{
    // A negative index with the channel or point kind selects the whole list (shown as a table),
    // not one record.
    return (m_nSelKind == SEL_ANALOG || m_nSelKind == SEL_POINT) && m_nSelIndex >= 0;
}

int CC3dDoc::GetRecordLength() const
{
    if (m_nSelKind == SEL_ANALOG) {
        // The sample count is 64-bit and is clamped to fit an int: 3,000,000,000 samples give
        // 2,147,483,647.
        const std::int64_t samples = m_c3d.GetAnalogSampleCount();
        return samples > INT32_MAX ? INT32_MAX : int(samples);
    }
    if (m_nSelKind == SEL_POINT)
        return m_c3d.GetFrameCount();
    return 0;
}

bool CC3dDoc::SetPlotRange(int first, int last)
{
    // With 100 samples, (0, 99) and (10, 10) are accepted, while (10, 5), (-1, 5) and (0, 100) are
    // refused; with 0 samples only (0, -1) passes.
    const int n = GetRecordLength();
    const bool shown = first >= 0 && first <= last && last < n;
    const bool none = n == 0 && first == 0 && last == -1;
    if (!shown && !none)
        return false;
    m_nFirst = first;
    m_nLast = last;
    return true;
}

bool CC3dDoc::SetChannelUserRange(int channel, bool use, double shownMin, double shownMax)
{
    const CAnalog *a = ItemAt(m_c3d.GetAnalog(), channel);
    if (!a)
        return false;
    // The shown range is turned into raw units under the current Scale switch, so the same numbers
    // give a different raw range when Scale Data is on.
    const std::optional<UnitRange> raw =
        ChannelRangeToRaw(*a, m_bScale != FALSE, shownMin, shownMax);
    if (!raw)
        return false;
    return m_c3d.SetChannelUserRange(channel, use, float(raw->minimum), float(raw->maximum));
}

bool CC3dDoc::SetPointUserRange(int point, bool use, const float (&range)[3][2])
{
    if (!ItemAt(m_c3d.GetPoints3d(), point))
        return false;
    // All three axes are converted into this buffer first, so an end that fails on Z returns
    // before the point is touched and X and Y stay as they were.
    float real[3][2];
    for (int j = 0; j < 3; ++j) {
        const std::optional<UnitRange> r =
            PointRangeToRaw(m_c3d, m_bScale != FALSE, range[j][0], range[j][1]);
        if (!r)
            return false;
        real[j][0] = float(r->minimum);
        real[j][1] = float(r->maximum);
    }
    return m_c3d.SetPointUserRange(point, use, real);
}

void CC3dDoc::SetPlotLayout(float paneHeight, float plotHeight, float totalHeight)
{
    m_fPaneHeight = paneHeight;
    m_fPlotHeight = plotHeight;
    m_fTotalHeight = totalHeight;
}

void CC3dDoc::ApplyPlotMode()
{
    if (!IsRecordShown())
        return;
    // The range is reset even when the switch fails; with 500 frames it becomes 0 to 499, and with
    // none it becomes 0 to -1, the empty range SetPlotRange accepts.
    const BOOL switched = SwitchRightPane(PaneClass(m_bPlots ? C3dPane::Plots : C3dPane::Table));
    m_nFirst = 0;
    m_nLast = GetRecordLength() - 1;
    if (switched)
        UpdateAllViews(nullptr, RefreshPane);
}

void CC3dDoc::Select(const C3dSelection &selection)
{
    const BOOL switched = SwitchRightPane(PaneClass(selection.pane));
    // Kind and index are stored before the range is reset, because GetRecordLength reads them; a
    // selection with no index keeps the previous one.
    m_nSelKind = selection.selKind;
    if (selection.selIndex)
        m_nSelIndex = *selection.selIndex;
    if (selection.wholeRecord) {
        m_nFirst = 0;
        m_nLast = GetRecordLength() - 1;
    }
    if (switched)
        UpdateAllViews(nullptr, RefreshPane);
}

void CC3dDoc::ToggleEventShown(int event)
{
    const CEvent *e = ItemAt(m_c3d.GetEvents(), event);
    // An index that is no event, or a display change the file refuses, leaves the views alone.
    if (!e || !m_c3d.SetEventDisplay(event, !e->m_bDisplay))
        return;
    UpdateAllViews(nullptr, RefreshPane);
}

void CC3dDoc::RefreshShownRecord()
{
    // With no channel or point shown, no pane depends on these switches, so nothing is sent.
    if (IsRecordShown())
        UpdateAllViews(nullptr, RefreshPane);
}

void CC3dDoc::OnScaleData()
{
    m_bScale = !m_bScale;
    RefreshShownRecord();
}

void CC3dDoc::OnPlots()
{
    m_bPlots = !m_bPlots;
    ApplyPlotMode();
}

void CC3dDoc::OnInterpolate()
{
    // Only the plots repaint: the tables show no interpolation.
    m_bSmooth = !m_bSmooth;
    // RedrawPlots, not RefreshPane, so the tables are not refilled.
    UpdateAllViews(nullptr, RedrawPlots);
}

void CC3dDoc::OnShowEvents()
{
    m_bShowEvents = !m_bShowEvents;
    RefreshShownRecord();
}

void CC3dDoc::OnUpdateScaleData(CCmdUI *pCmdUI)
{
    // Each update handler only mirrors its switch; the command handlers above do the toggling.
    UpdateToggle(pCmdUI, m_bScale);
}

void CC3dDoc::OnUpdatePlots(CCmdUI *pCmdUI)
{
    UpdateToggle(pCmdUI, m_bPlots);
}

void CC3dDoc::OnUpdateInterpolate(CCmdUI *pCmdUI)
{
    UpdateToggle(pCmdUI, m_bSmooth);
}

void CC3dDoc::OnUpdateShowEvents(CCmdUI *pCmdUI)
{
    UpdateToggle(pCmdUI, m_bShowEvents);
}

} // namespace kinora
