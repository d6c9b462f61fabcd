// Frame windows: a main window with its menu bar, accelerators, toolbar and status bar built
// from the program's resources, an active view, and the one place where command states are
// refreshed. The same QAction serves a command in the menu, on the toolbar and as accelerator,
// so a disabled command is disabled everywhere.
#pragma once

#include "platform/ui/CCmdTarget.h"

#include <QMainWindow>
#include <QUrl>

#include <map>

class QAction;
class QMenu;
class QTimer;

namespace platform {

class CDocument;
class CStatusBar;
class CToolBar;
class CView;
struct CCreateContext;
struct MenuItemDef;

constexpr UINT FWS_ADDTOTITLE = 0x8000;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;

class CFrameWnd : public QMainWindow, public CCmdTarget
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Builds the frame from resource nIDResource (title, menu, accelerators), then OnCreate
    // and OnCreateClient; FALSE when either fails.
    virtual BOOL LoadFrame(UINT nIDResource, UINT style = FWS_ADDTOTITLE,
                           CFrameWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr);
    // Creates the bars; -1 fails the frame.
    virtual int OnCreate() { return 0; }
    // Creates the views: by default one view of the context's class as the client.
    virtual BOOL OnCreateClient(CCreateContext *pContext);
    CView *CreateView(CCreateContext *pContext, UINT nID = AFX_IDW_PANE_FIRST);

    CView *GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView *pView, BOOL bNotify = TRUE);
    virtual CDocument *GetActiveDocument();
    virtual CFrameWnd *GetActiveFrame() { return this; }
    virtual void InitialUpdateFrame(CDocument *pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void ShowWindow(int nCmdShow);
    void UpdateWindow() { update(); }
    virtual void DestroyWindow();
    UINT GetResourceID() const { return m_nIDResource; }
    const QString &GetTitle() const { return m_strTitle; }

    // Commands: the action of an id (created on first use), its state asked along the route,
    // and running it only when it is enabled.
    QAction *GetCommandAction(UINT id);
    void UpdateCmdUI();
    bool ExecuteCommand(UINT id);
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

    // Files dropped on the window open as from File Open (through the application).
    void DragAcceptFiles(BOOL bAccept = TRUE) { setAcceptDrops(bAccept != FALSE); }
    void OnDropFiles(const QList<QUrl> &files);
    // Shows popup nSubMenu of menu resource nIDMenu at a screen position; its commands go the
    // way of every command of this frame.
    void TrackPopupMenu(UINT nIDMenu, int nSubMenu, const QPoint &globalPos);

    // The toolbar and status bar of this frame (created by the program's OnCreate).
    void SetMessageText(const QString &text);
    CToolBar *m_pToolBar = nullptr;
    CStatusBar *m_pStatusBar = nullptr;

protected:
    // Rebuilds the menu bar from menu resource nIDMenu.
    void BuildMenuBar(UINT nIDMenu);
    void InstallAccelerators(UINT nIDAccel);
    // Fills a popup from its items; the framework's lists (recent files, windows) are refreshed.
    void FillPopup(QMenu *menu, const std::vector<MenuItemDef> &items);
    virtual void FillWindowList(QMenu *) {}
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The main window closes every document first; child frames close their document.
    virtual void OnClose();

    void OnViewToolBar();
    void OnUpdateViewToolBar(CCmdUI *pUI);
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI *pUI);
    void OnNextPane();
    void OnPrevPane();
    void OnUpdateNextPane(CCmdUI *pUI);
    void CyclePane(int step);

    UINT m_nIDResource = 0;
    QString m_strTitle;
    CView *m_pViewActive = nullptr;
    CFrameWnd *m_pCommandFrame = nullptr; // the frame whose actions this frame's commands use

private:
    void UpdateCommand(UINT id, QAction *action);
    std::map<UINT, QAction *> m_actions;
    QTimer *m_pUpdateTimer = nullptr;
};

} // namespace platform
