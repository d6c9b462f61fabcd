// The multiple-document main window: child frames in an MDI area, the menu bar of the active
// child's document type (the frame's own menu when none is open), the Window menu and its
// commands. Commands go to the active child frame first.
#pragma once

#include "platform/ui/CFrameWnd.h"

#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QMdiArea;

namespace platform {

class CMDIChildWnd;

// The main window's title: the program's title alone without a document; with one, its name
// after " - ", in brackets while its window is maximised ("Viewer - [walk.c3d]"), since the
// child window then has no caption of its own.
QString MDIFrameTitle(const QString &appTitle, const QString &docTitle, bool bMaximized);
// Window > Cascade: the places of count windows, bottom of the stack first, in an area. Each is
// one step further down and right, all of one size that shows most of the area (two thirds of it
// at least); a stack that would leave the area starts again at its top left.
std::vector<QRect> CascadeRects(QSize area, int count, int step);

class CMDIFrameWnd : public CFrameWnd
{
    Q_OBJECT

public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    BOOL LoadFrame(UINT nIDResource, UINT style = FWS_ADDTOTITLE, CFrameWnd *pParentWnd = nullptr,
                   CCreateContext *pContext = nullptr) override;
    BOOL OnCreateClient(CCreateContext *pContext) override;
    CMDIChildWnd *MDIGetActive() const;
    void MDIActivate(CMDIChildWnd *pChild);
    std::vector<CMDIChildWnd *> GetChildFrames() const;
    QMdiArea *GetMDIClient() const { return m_pMdiArea; }

    CDocument *GetActiveDocument() override;
    CFrameWnd *GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

signals:
    // Another child window became the active one (null when the last one closed).
    void childActivated(platform::CMDIChildWnd *child);

protected:
    void FillWindowList(QMenu *menu) override;
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowArrange();
    void OnUpdateWindowCommand(CCmdUI *pUI);

private:
    void OnChildActivated();
    QMdiArea *m_pMdiArea = nullptr;
    QPointer<CMDIChildWnd> m_pLastActive;
    UINT m_nMenuShown = 0;
};

} // namespace platform
