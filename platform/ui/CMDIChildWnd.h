// A child frame of the multiple-document window: one document window with its views, shown
// in the main window's MDI area. Its commands use the main window's actions.
#pragma once

#include "platform/ui/CFrameWnd.h"

class QMdiSubWindow;

namespace platform {

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd
{
    Q_OBJECT

public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT nIDResource, UINT style = FWS_ADDTOTITLE, CFrameWnd *pParentWnd = nullptr,
                   CCreateContext *pContext = nullptr) override;
    QMdiSubWindow *GetSubWindow() const { return m_pSubWindow; }
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void DestroyWindow() override;
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void OnClose() override;

private:
    CMDIFrameWnd *m_pMDIFrame = nullptr;
    QMdiSubWindow *m_pSubWindow = nullptr;
};

} // namespace platform
