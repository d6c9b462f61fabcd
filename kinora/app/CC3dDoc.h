// A C3D window's document: the file, which tree item is selected, how a channel or point is shown
// (plots or table) with the plots' range and zoom, and the display switches. It decides which
// view fills the window's right pane. The window: the tree on the left, that pane on the right.
#pragma once

#include "kinora/app/C3dViewRules.h"
#include "kinora/models/CC3d.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"

#include <QStringList>

#include <functional>

class QMdiSubWindow;

namespace platform {
struct CRuntimeClass;
class CCmdUI;
} // namespace platform

namespace kinora {

using platform::BOOL;

class CC3dDoc : public platform::CDocument
{
public:
    CC3dDoc();

    BOOL OnNewDocument() override { return platform::FALSE; }
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void OnCloseDocument() override;

    // Puts a view of the class into the right pane (nothing when one is there already); the old
    // view stays when the new one cannot be made.
    BOOL SwitchRightPane(const platform::CRuntimeClass *pViewClass);
    // After the Plots switch changed: the shown channel or point as plots or as a table, over
    // its whole record.
    void ApplyPlotMode();

    // Flag 0: the tree must refill; flag 1: the right pane must.
    void SetUpdateFlag(int flag, BOOL value);
    BOOL GetUpdateFlag(int flag) const;

    void SetPlots(BOOL plots) { m_bPlots = plots; }
    void SetPlotSize(float size) { m_fPlotSize = size; }
    BOOL GetPlots() const { return m_bPlots; }
    float GetPlotSize() const { return m_fPlotSize; }
    int GetSelKind() const { return m_nSelKind; }
    void SetSelKind(int kind) { m_nSelKind = kind; }
    int GetSelIndex() const { return m_nSelIndex; }
    void SetSelIndex(int index) { m_nSelIndex = index; }
    int GetFirst() const { return m_nFirst; }
    void SetFirst(int first) { m_nFirst = first; }
    int GetLast() const { return m_nLast; }
    void SetLast(int last) { m_nLast = last; }
    float GetZoom() const { return m_fZoom; }
    void SetZoom(float zoom) { m_fZoom = zoom; }
    int GetMinSpan() const { return m_nMinSpan; }
    void SetMinSpan(int span) { m_nMinSpan = span; }

    // A channel or point is shown: its kind is selected with an index of 0 or more.
    bool IsRecordShown() const;
    // The shown record's length: analog samples of a channel, frames of a point (0 otherwise).
    int GetRecordLength() const;

    CC3d m_c3d;
    float m_fPaneHeight = 0.0f;
    float m_fPlotHeight = 0.0f;
    float m_fTotalHeight = 0.0f;
    QStringList m_arYLabels;
    BOOL m_bScale = platform::TRUE;
    BOOL m_bSmooth = platform::TRUE;
    BOOL m_bShowEvents = platform::TRUE;
    float m_fPlotSize = 2.0f;
    BOOL m_bPlots = platform::TRUE;
    BOOL m_bUpdateTree = platform::FALSE;
    BOOL m_bUpdatePane = platform::FALSE;
    int m_nSelKind = SEL_NONE;
    int m_nSelIndex = 0;
    float m_fZoom = 1.0f;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nMinSpan = 1;

private:
    void OnScaleData();
    void OnPlots();
    void OnInterpolate();
    void OnShowEvents();
    void OnOptions();
    void OnUpdateScaleData(platform::CCmdUI *pCmdUI);
    void OnUpdatePlots(platform::CCmdUI *pCmdUI);
    void OnUpdateInterpolate(platform::CCmdUI *pCmdUI);
    void OnUpdateShowEvents(platform::CCmdUI *pCmdUI);
    void RefreshShownRecord();
};

// Where a new C3D window opens: wide and tall enough for the content (the tree and the plot
// form) with the window's own decoration, but never beyond the main window's client area, and
// moved back into that area when the place it was given would cut it off.
QRect C3dWindowOpeningRect(QSize content, QSize decoration, QPoint placed, QSize area);

class CC3dChildFrame : public platform::CMDIChildWnd
{
public:
    // The tree pane's width when the window opens.
    static constexpr int kTreeWidth = 250;
    BOOL OnCreateClient(platform::CCreateContext *pContext) override;
    // The first activation opens the window at the size its plots need.
    void ActivateFrame(int nCmdShow = -1) override;
    platform::CSplitterWnd m_wndSplitter;
    BOOL m_bFirstActivation = platform::TRUE;

private:
    // Sizes the window to its content within the MDI area; place, when given, lets the MDI
    // area place it between the sizing and the final fit.
    void FitIntoArea(QMdiSubWindow &sub, const std::function<void()> &place = {});
};

} // namespace kinora
