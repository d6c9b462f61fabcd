// Frame windows: the window's placement, the toolbar's and status bar's state in the profile,
// their View commands, the status bar's message and the Next Pane and Previous Pane commands.
#include "platform/ui/CFrameWnd.h"

#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <algorithm>

namespace platform {

// Fills the caller's structure with the frame's current placement; the only failure is a null
// pointer, which leaves nothing written.
BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT *pPlacement) const
{
    if (!pPlacement)
        return FALSE;
    *pPlacement = platform::GetWindowPlacement(this);
    return TRUE;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT *pPlacement)
{
    if (!pPlacement)
        return FALSE;
    platform::SetWindowPlacement(this, *pPlacement);
    return TRUE;
}

namespace {
// Upper bound on the bar count read back from the profile, so LoadBarState reads at most this many
// keys however large the stored count is; SaveBarState writes at most two bars.
constexpr int kMaxSavedBars = 16;

// The number stored under "Docking": 1 left, 2 top, 3 right, 4 bottom, and 0 for any other area.
// ToolBarArea below reverses it and turns any other number into NoToolBarArea.
int ToolBarSide(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea:
        return 1;
    case Qt::TopToolBarArea:
        return 2;
    case Qt::RightToolBarArea:
        return 3;
    case Qt::BottomToolBarArea:
        return 4;
    default:
        return 0;
    }
}

Qt::ToolBarArea ToolBarArea(int side)
{
    switch (side) {
    case 1:
        return Qt::LeftToolBarArea;
    case 2:
        return Qt::TopToolBarArea;
    case 3:
        return Qt::RightToolBarArea;
    case 4:
        return Qt::BottomToolBarArea;
    default:
        return Qt::NoToolBarArea;
    }
}
} // namespace

// Writes one numbered key per bar the frame has, then the count. For section "Main" with both
// bars, the toolbar goes to "Main-Bar0" and the status bar to "Main-Bar1", and "Main-Summary" gets
// Bars = 2; with no toolbar, the status bar takes "Main-Bar0". A bar's ID is its object name read
// as a number.
void CFrameWnd::SaveBarState(const QString &section) const
{
    CWinApp *app = AfxGetApp();
    if (!app)
        return;
    int count = 0;
    const auto save = [&](QWidget *bar, UINT id, int side) {
        const QString key = section + "-Bar" + QString::number(count++);
        app->WriteProfileInt(key, "BarID", static_cast<int>(id));
        app->WriteProfileInt(key, "Visible", bar->isVisibleTo(this) ? 1 : 0);
        // A side of 0 writes no Docking value; the status bar always passes 0.
        if (side)
            app->WriteProfileInt(key, "Docking", side);
    };
    if (m_pToolBar)
        save(static_cast<QWidget *>(m_pToolBar), m_pToolBar->objectName().toUInt(),
             ToolBarSide(toolBarArea(static_cast<QToolBar *>(m_pToolBar))));
    if (m_pStatusBar)
        save(static_cast<QWidget *>(m_pStatusBar), m_pStatusBar->objectName().toUInt(), 0);
    app->WriteProfileInt(section + "-Summary", "Bars", count);
}

void CFrameWnd::LoadBarState(const QString &section)
{
    CWinApp *app = AfxGetApp();
    if (!app)
        return;
    // A missing or negative count reads as 0, so nothing is restored.
    const int count =
        std::clamp(app->GetProfileInt(section + "-Summary", "Bars", 0), 0, kMaxSavedBars);
    for (int i = 0; i < count; ++i) {
        const QString key = section + "-Bar" + QString::number(i);
        const int id = app->GetProfileInt(key, "BarID", -1);
        const int visible = app->GetProfileInt(key, "Visible", -1);
        QWidget *bar = nullptr;
        // Bars are matched by their stored ID, not by their key's position, so keys whose ID
        // matches neither bar are skipped. The default of -1 for a missing ID matches nothing.
        if (m_pToolBar && id >= 0 && m_pToolBar->objectName() == QString::number(id))
            bar = static_cast<QWidget *>(m_pToolBar);
        else if (m_pStatusBar && id >= 0 && m_pStatusBar->objectName() == QString::number(id))
            bar = static_cast<QWidget *>(m_pStatusBar);
        if (!bar)
            continue;
        if (bar == static_cast<QWidget *>(m_pToolBar)) {
            const Qt::ToolBarArea area = ToolBarArea(app->GetProfileInt(key, "Docking", 0));
            // An unknown or absent docking side leaves the toolbar where it is.
            if (area != Qt::NoToolBarArea)
                addToolBar(area, static_cast<QToolBar *>(m_pToolBar));
        }
        // A missing Visible value reads as -1 and leaves the bar's visibility unchanged.
        if (visible == 0 || visible == 1)
            bar->setVisible(visible == 1);
    }
}

void CFrameWnd::SetMessageText(const QString &text)
{
    // A frame with a command frame shows the text in that frame's status bar, otherwise in its
    // own; if the chosen frame has no status bar, the text is dropped.
    if (CFrameWnd *frame = m_pCommandFrame ? m_pCommandFrame : this; frame->m_pStatusBar)
        frame->m_pStatusBar->SetMessageText(text);
}

namespace {
// View > Toolbar and View > Status Bar: each shows or hides its bar, and is checked while the
// bar shows (disabled where the frame has none).
void ToggleBar(QWidget *bar)
{
    if (bar)
        bar->setVisible(!bar->isVisible());
}

void UpdateBarCommand(CCmdUI *pUI, const QWidget *bar)
{
    pUI->Enable(bar != nullptr);
    pUI->SetCheck(bar && bar->isVisible());
}
} // namespace

void CFrameWnd::OnViewToolBar()
{
    ToggleBar((m_pCommandFrame ? m_pCommandFrame : this)->m_pToolBar);
}

void CFrameWnd::OnUpdateViewToolBar(CCmdUI *pUI)
{
    UpdateBarCommand(pUI, (m_pCommandFrame ? m_pCommandFrame : this)->m_pToolBar);
}

void CFrameWnd::OnViewStatusBar()
{
    ToggleBar((m_pCommandFrame ? m_pCommandFrame : this)->m_pStatusBar);
}

void CFrameWnd::OnUpdateViewStatusBar(CCmdUI *pUI)
{
    UpdateBarCommand(pUI, (m_pCommandFrame ? m_pCommandFrame : this)->m_pStatusBar);
}

namespace {
// Only visible views whose parent frame is exactly this frame count as panes, so views belonging
// to a nested frame are left out.
std::vector<CView *> ViewsOf(CFrameWnd *frame)
{
    std::vector<CView *> views;
    for (CView *view : ViewsUnder(frame))
        if (view->GetParentFrame() == frame && view->isVisible())
            views.push_back(view);
    return views;
}
} // namespace

void CFrameWnd::CyclePane(int step)
{
    const std::vector<CView *> views = ViewsOf(this);
    // With fewer than two panes there is nothing to cycle to.
    if (views.size() < 2)
        return;
    auto it = std::find(views.begin(), views.end(), m_pViewActive);
    const int n = static_cast<int>(views.size());
    // The double modulo keeps a negative step in range: with 3 panes, the active pane at 0 and
    // step -1, (0 - 1) % 3 is -1, then (-1 + 3) % 3 gives 2, the last pane. If the active view is
    // not among the panes, the first pane is chosen.
    const int index =
        it == views.end() ? 0 : ((static_cast<int>(it - views.begin()) + step) % n + n) % n;
    SetActiveView(views[static_cast<std::size_t>(index)]);
}

void CFrameWnd::OnNextPane()
{
    CyclePane(1);
}

void CFrameWnd::OnPrevPane()
{
    CyclePane(-1);
}

void CFrameWnd::OnUpdateNextPane(CCmdUI *pUI)
{
    // Uses the same test as CyclePane, so the command is enabled exactly when a switch can happen.
    pUI->Enable(ViewsOf(this).size() > 1);
}

} // namespace platform
