// A DST/GCD window's document.
#include "kinora/app/CDstDoc.h"

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/KinoraPanes.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CmdUIToggle.h"

#include "platform/base/Message.h"
#include "platform/base/Progress.h"

#include <filesystem>
#include <system_error>

namespace kinora {

using namespace platform;

namespace {

platform::ProgressSink &DocProgress()
{
    if (CKinoraApp *app = KinoraApp())
        return app->GetProgressSink();
    return platform::silentProgress();
}

} // namespace

CDstDoc::CDstDoc()
    : CKinoraDoc(ID_VIEW_OPTIONS, PaneClass(DstPane::Tree)), m_gcd(Messages(), DocProgress())
{
    OnCommand(ID_VIEW_PLOTS, &CDstDoc::OnPlots);
    OnCommand(ID_VIEW_INTERPOLATE, &CDstDoc::OnInterpolate);
    OnUpdateCommandUI(ID_VIEW_PLOTS, &CDstDoc::OnUpdatePlots);
    OnUpdateCommandUI(ID_VIEW_INTERPOLATE, &CDstDoc::OnUpdateInterpolate);
}

bool CDstDoc::ReadFile(const std::string &path)
{
    // The file is read by the name it was given. From then on the model names it by its full
    // path, which the tree's root shows however the path was typed (a path from the command line
    // may be relative to the folder the program was started in): the folder that holds it as the
    // system resolves it, links and ".." alike, and the file's own name, its bytes as they were.
    m_gcd.SetFileName(path);
    const bool read = m_gcd.Open();
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path absolute = fs::absolute(fs::path(path), failed);
    if (!failed) {
        const fs::path folder = fs::canonical(absolute.parent_path(), failed);
        m_gcd.SetFileName(
            (failed ? absolute.lexically_normal() : folder / absolute.filename()).string());
    }
    return read;
}

void CDstDoc::CloseFile()
{
    m_gcd.Close();
    m_arAxisValues.clear();
}

void CDstDoc::TakeOptions(const CKinoraApp &app)
{
    SetOptions(app.GetDstOptions());
}

void CDstDoc::SetOptions(const DstViewOptions &options)
{
    m_bPlots = options.plots;
    m_fMinPlotSize = options.plotSize;
    m_bInterpolate = options.smooth;
}

void CDstDoc::SelectSection(int index)
{
    m_nSection = index;
    UpdateAllViews(nullptr, RefreshPane);
}

void CDstDoc::RefreshColors()
{
    UpdateAllViews(nullptr, RefreshPane);
}

void CDstDoc::SetPlotStack(float plotHeight, float neededHeight)
{
    m_fPlotHeight = plotHeight;
    m_fNeededHeight = neededHeight;
}

CGcdData *CDstDoc::GetSelectedSection() const
{
    if (m_nSection < 0 || std::size_t(m_nSection) >= m_gcd.GetSections().size())
        return nullptr;
    return m_gcd.GetSections()[std::size_t(m_nSection)].get();
}

int CDstDoc::GetSelectedRowCount() const
{
    const CGcdData *section = GetSelectedSection();
    return section ? section->GetRowCount() : -1;
}

void CDstDoc::ValidateWindow()
{
    const CGcdData *section = GetSelectedSection();
    const int rows = section ? section->GetRowCount() : 0;
    const SampleWindow window = ValidatePlotWindow({m_nFirstSample, m_nLastSample}, rows);
    m_nFirstSample = window.first;
    m_nLastSample = window.last;
}

void CDstDoc::ShowSection()
{
    const CGcdData *section = GetSelectedSection();
    // Text sections and single rows always stay in the table.
    if (!section || section->IsText() || section->GetRowCount() < 2)
        return;
    DstPane pane = DstPane::Table;
    if (m_bPlots) {
        pane = DstPane::Plots;
        ValidateWindow();
    }
    if (SwitchRightPane(PaneClass(pane)))
        UpdateAllViews(nullptr, RefreshPane);
}

void CDstDoc::OnPlots()
{
    m_bPlots = !m_bPlots;
    ShowSection();
}

void CDstDoc::OnInterpolate()
{
    // Only the plots repaint: the tables show no interpolation.
    m_bInterpolate = !m_bInterpolate;
    UpdateAllViews(nullptr, RedrawPlots);
}

void CDstDoc::OnUpdatePlots(CCmdUI *pCmdUI)
{
    UpdateToggle(pCmdUI, m_bPlots);
}

void CDstDoc::OnUpdateInterpolate(CCmdUI *pCmdUI)
{
    UpdateToggle(pCmdUI, m_bInterpolate);
}

} // namespace kinora
