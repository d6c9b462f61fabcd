// A C3D window's document and its frame.
#include "kinora/app/CC3dDoc.h"

#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/Resource.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace kinora {

using namespace platform;

CC3dDoc::CC3dDoc()
{
    OnCommand(ID_VIEW_SCALE, &CC3dDoc::OnScaleData);
    OnCommand(ID_VIEW_PLOTS, &CC3dDoc::OnPlots);
    OnCommand(ID_VIEW_INTERPOLATE, &CC3dDoc::OnInterpolate);
    OnCommand(ID_VIEW_EVENTS, &CC3dDoc::OnShowEvents);
    OnCommand(ID_VIEW_OPTIONS_DOC, &CC3dDoc::OnOptions);
    OnUpdateCommandUI(ID_VIEW_SCALE, &CC3dDoc::OnUpdateScaleData);
    OnUpdateCommandUI(ID_VIEW_PLOTS, &CC3dDoc::OnUpdatePlots);
    OnUpdateCommandUI(ID_VIEW_INTERPOLATE, &CC3dDoc::OnUpdateInterpolate);
    OnUpdateCommandUI(ID_VIEW_EVENTS, &CC3dDoc::OnUpdateShowEvents);
}

BOOL CC3dDoc::OnOpenDocument(const QString &path)
{
    m_c3d.SetMessageSink(&AfxGetApp()->GetMessageSink());
    m_c3d.m_strFileName = path.toStdString();
    if (!m_c3d.Open())
        return FALSE;
    if (CKinoraApp *app = KinoraApp()) {
        m_bPlots = app->m_bC3dPlots;
        m_fPlotSize = app->m_fC3dPlotSize;
        m_bScale = app->m_bC3dScale;
        m_bSmooth = app->m_bC3dSmooth;
        m_bShowEvents = app->m_bC3dShowEvents;
    }
    m_bUpdateTree = TRUE;
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CC3dDoc::OnSaveDocument(const QString &)
{
    // The viewer never writes a C3D file: the chosen file stays as it was.
    AfxMessageBox("This feature has not been implemented", MB_OK);
    return FALSE;
}

void CC3dDoc::OnCloseDocument()
{
    m_c3d.Close();
    m_arYLabels.clear();
    CDocument::OnCloseDocument();
}

BOOL CC3dDoc::SwitchRightPane(const CRuntimeClass *pViewClass)
{
    CView *pane = nullptr;
    for (CView *view : GetViews())
        if (!dynamic_cast<CC3dLeftView *>(view)) {
            pane = view;
            break;
        }
    auto *splitter = pane ? dynamic_cast<CSplitterWnd *>(pane->parentWidget()) : nullptr;
    return splitter && splitter->SwitchView(0, 1, pViewClass, this) ? TRUE : FALSE;
}

bool CC3dDoc::IsRecordShown() const
{
    return (m_nSelKind == SEL_ANALOG || m_nSelKind == SEL_POINT) && m_nSelIndex >= 0;
}

int CC3dDoc::GetRecordLength() const
{
    if (m_nSelKind == SEL_ANALOG) {
        const std::int64_t samples = m_c3d.GetAnalogSampleCount();
        return samples > INT32_MAX ? INT32_MAX : int(samples);
    }
    if (m_nSelKind == SEL_POINT)
        return m_c3d.GetFrameCount();
    return 0;
}

void CC3dDoc::ApplyPlotMode()
{
    if (!IsRecordShown())
        return;
    const BOOL switched =
        SwitchRightPane(m_bPlots ? RUNTIME_CLASS(CC3dDataView) : RUNTIME_CLASS(CC3dListView));
    m_nFirst = 0;
    m_nLast = GetRecordLength() - 1;
    if (switched) {
        m_bUpdatePane = TRUE;
        UpdateAllViews(nullptr);
    }
}

void CC3dDoc::SetUpdateFlag(int flag, BOOL value)
{
    if (flag == 0)
        m_bUpdateTree = value;
    else if (flag == 1)
        m_bUpdatePane = value;
}

BOOL CC3dDoc::GetUpdateFlag(int flag) const
{
    if (flag == 0)
        return m_bUpdateTree;
    if (flag == 1)
        return m_bUpdatePane;
    return FALSE;
}

void CC3dDoc::RefreshShownRecord()
{
    if (!IsRecordShown())
        return;
    m_bUpdatePane = TRUE;
    UpdateAllViews(nullptr);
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
    m_bSmooth = !m_bSmooth;
    for (CView *view : GetViews())
        if (auto *plots = dynamic_cast<CC3dDataView *>(view)) {
            plots->InvalidatePlots();
            break;
        }
}

void CC3dDoc::OnShowEvents()
{
    m_bShowEvents = !m_bShowEvents;
    RefreshShownRecord();
}

void CC3dDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

void CC3dDoc::OnUpdateScaleData(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bScale ? 1 : 0);
}

void CC3dDoc::OnUpdatePlots(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bPlots ? 1 : 0);
}

void CC3dDoc::OnUpdateInterpolate(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bSmooth ? 1 : 0);
}

void CC3dDoc::OnUpdateShowEvents(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bShowEvents ? 1 : 0);
}

QRect C3dWindowOpeningRect(QSize content, QSize decoration, QPoint placed, QSize area)
{
    const int width = std::max(0, std::min(content.width() + decoration.width(), area.width()));
    const int height = std::max(0, std::min(content.height() + decoration.height(), area.height()));
    const int x = std::max(0, std::min(placed.x(), area.width() - width));
    const int y = std::max(0, std::min(placed.y(), area.height() - height));
    return QRect(x, y, width, height);
}

BOOL CC3dChildFrame::OnCreateClient(CCreateContext *pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CC3dLeftView), QSize(kTreeWidth, 100),
                                  pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CC3dListView), QSize(100, 100), pContext))
        return FALSE;
    return TRUE;
}

void CC3dChildFrame::ActivateFrame(int nCmdShow)
{
    // Left to itself the MDI area opens the window at the size its panes ask for, which cuts
    // off the right part of the plots and the frame axis.
    QMdiSubWindow *sub = GetSubWindow();
    const bool opening = m_bFirstActivation && sub && sub->mdiArea() && nCmdShow == -1;
    m_bFirstActivation = FALSE;
    if (!opening) {
        CMDIChildWnd::ActivateFrame(nCmdShow);
        return;
    }
    // A file named on the command line opens before the main window is shown, while the MDI
    // area has no size of its own yet: fitting into that would leave a window of a caption's
    // size. The window is then fitted once the main window is on screen.
    if (!sub->mdiArea()->isVisible()) {
        CMDIChildWnd::ActivateFrame(nCmdShow);
        QPointer<QMdiSubWindow> later(sub);
        QTimer::singleShot(0, this, [this, later] {
            if (later && later->mdiArea() && later->mdiArea()->isVisible() &&
                !later->isMaximized() && !later->isMinimized())
                FitIntoArea(*later);
        });
        return;
    }
    FitIntoArea(*sub, [&] { CMDIChildWnd::ActivateFrame(nCmdShow); });
}

void CC3dChildFrame::FitIntoArea(QMdiSubWindow &sub, const std::function<void()> &place)
{
    const QSize form = CC3dDataView::FormSize(m_wndSplitter.font());
    const QSize content(kTreeWidth + m_wndSplitter.handleWidth() + form.width(), form.height());
    // What the sub-window adds around this frame: its border and caption.
    sub.adjustSize();
    const QSize decoration = sub.size() - size();
    const QSize area = sub.mdiArea()->viewport()->size();
    // The size first, so that the MDI area still places the window as it places every other.
    sub.resize(C3dWindowOpeningRect(content, decoration, QPoint(), area).size());
    if (place)
        place();
    // Opened while the active window is maximised, the MDI area maximises this one too: it
    // keeps the whole area.
    if (sub.isMaximized())
        return;
    const QRect rect = C3dWindowOpeningRect(content, decoration, sub.pos(), area);
    if (rect != sub.geometry())
        sub.setGeometry(rect);
}

} // namespace kinora
