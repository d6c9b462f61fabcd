// A DST/GCD window's document and its frame.
#include "kinora/app/CDstDoc.h"

#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CDstListView.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/Message.h"
#include "platform/base/Progress.h"

namespace kinora {

using namespace platform;

namespace {

platform::MessageSink &DocMessages()
{
    if (CWinApp *app = AfxGetApp())
        return app->GetMessageSink();
    return platform::silentMessages();
}

platform::ProgressSink &DocProgress()
{
    if (CKinoraApp *app = KinoraApp())
        return app->GetProgressSink();
    return platform::silentProgress();
}

} // namespace

CDstDoc::CDstDoc() : m_gcd(DocMessages(), DocProgress())
{
    OnCommand(ID_VIEW_PLOTS, &CDstDoc::OnPlots);
    OnCommand(ID_VIEW_INTERPOLATE, &CDstDoc::OnInterpolate);
    OnCommand(ID_VIEW_OPTIONS, &CDstDoc::OnOptions);
    OnUpdateCommandUI(ID_VIEW_PLOTS, &CDstDoc::OnUpdatePlots);
    OnUpdateCommandUI(ID_VIEW_INTERPOLATE, &CDstDoc::OnUpdateInterpolate);
}

BOOL CDstDoc::OnOpenDocument(const QString &path)
{
    m_gcd.m_strFileName = path.toStdString();
    if (!m_gcd.Open())
        return FALSE;
    if (CKinoraApp *app = KinoraApp()) {
        m_bPlots = app->m_bDstPlots;
        m_fMinPlotSize = app->m_fDstPlotSize;
        m_bInterpolate = app->m_bDstSmooth;
    }
    m_bRefreshTree = TRUE;
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CDstDoc::OnSaveDocument(const QString &)
{
    // The viewer never writes a DST/GCD file: the chosen file stays as it was.
    AfxMessageBox("This feature has not been implemented", MB_OK);
    return FALSE;
}

void CDstDoc::OnCloseDocument()
{
    m_gcd.Close();
    m_arAxisValues.clear();
    CDocument::OnCloseDocument();
}

BOOL CDstDoc::GetRefresh(int kind) const
{
    if (kind == 0)
        return m_bRefreshTree;
    if (kind == 1)
        return m_bRefreshData;
    return FALSE;
}

void CDstDoc::SetRefresh(int kind, BOOL value)
{
    if (kind == 0)
        m_bRefreshTree = value;
    else if (kind == 1)
        m_bRefreshData = value;
}

CGcdData *CDstDoc::GetSelectedSection() const
{
    if (m_nSection < 0 || std::size_t(m_nSection) >= m_gcd.m_arSections.size())
        return nullptr;
    return m_gcd.m_arSections[std::size_t(m_nSection)].get();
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
    if (!section || section->m_bText || section->GetRowCount() < 2)
        return;
    const CRuntimeClass *viewClass = RUNTIME_CLASS(CDstListView);
    if (m_bPlots) {
        viewClass = RUNTIME_CLASS(CDstDataView);
        ValidateWindow();
    }
    if (SwitchRightPane(viewClass)) {
        m_bRefreshData = TRUE;
        UpdateAllViews(nullptr);
    }
}

CView *CDstDoc::GetRightView() const
{
    for (CView *view : GetViews())
        if (!dynamic_cast<CDstLeftView *>(view))
            return view;
    return nullptr;
}

BOOL CDstDoc::SwitchRightPane(const CRuntimeClass *pViewClass)
{
    CView *pane = GetRightView();
    auto *splitter = pane ? dynamic_cast<CSplitterWnd *>(pane->parentWidget()) : nullptr;
    return splitter && splitter->SwitchView(0, 1, pViewClass, this) ? TRUE : FALSE;
}

void CDstDoc::OnPlots()
{
    m_bPlots = !m_bPlots;
    ShowSection();
}

void CDstDoc::OnInterpolate()
{
    m_bInterpolate = !m_bInterpolate;
    if (auto *plots = dynamic_cast<CDstDataView *>(GetRightView()))
        plots->InvalidatePlots();
}

void CDstDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

void CDstDoc::OnUpdatePlots(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bPlots ? 1 : 0);
}

void CDstDoc::OnUpdateInterpolate(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bInterpolate ? 1 : 0);
}

BOOL CDstChildFrame::OnCreateClient(CCreateContext *pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CDstLeftView), QSize(250, 100), pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CDstListView), QSize(100, 100), pContext))
        return FALSE;
    return TRUE;
}

void CDstChildFrame::ActivateFrame(int nCmdShow)
{
    // A new window opens maximised; later activations keep the size the user gave it.
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
        nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

} // namespace kinora
