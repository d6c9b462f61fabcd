// Frame windows: a main window with its menu bar, accelerators, toolbar and status bar built
// from the program's resources, an active view, and the one place where command states are
// refreshed. The same QAction serves a command in the menu, on the toolbar and as accelerator,
// so a disabled command is disabled everywhere. A key of the accelerator table is the frame's
// before any of its controls sees it: in a tree, a list or an edit box it runs the command (or,
// while the command is disabled, nothing), as the menu item does.
//
// Command states are refreshed when they can have changed, never on a clock: when a menu opens,
// after each command, when the frame is activated or the focus moves, after the user's key
// presses and mouse clicks, when a document's modified flag changes, and when the program asks
// (UpdateCmdUI at once, RequestUpdateCmdUI once the current event is done). An idle program
// does no work for them.
#pragma once

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WindowPlacement.h"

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

class CFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT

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
    // Asks every command's state now.
    void UpdateCmdUI();
    // Asks them once the events in hand are done; many requests make one refresh.
    void RequestUpdateCmdUI();
    bool ExecuteCommand(UINT id);
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

    // Files dropped on the window open as from File Open (through the application).
    void DragAcceptFiles(BOOL bAccept = TRUE) { setAcceptDrops(bAccept != FALSE); }
    void OnDropFiles(const QList<QUrl> &files);
    // Shows popup nSubMenu of menu resource nIDMenu at a screen position; its commands go the
    // way of every command of this frame.
    void TrackPopupMenu(UINT nIDMenu, int nSubMenu, const QPoint &globalPos);

    // The placement of this window (show state and restored rectangle).
    BOOL GetWindowPlacement(WINDOWPLACEMENT *pPlacement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT *pPlacement);
    // The toolbar's and status bar's visibility and the toolbar's side, kept in the profile
    // under "<section>-Summary" and "<section>-Bar<n>". Values that make no sense are skipped.
    void SaveBarState(const QString &section) const;
    void LoadBarState(const QString &section);

    // The toolbar and status bar of this frame (created by the program's OnCreate).
    void SetMessageText(const QString &text);
    CToolBar *m_pToolBar = nullptr;
    CStatusBar *m_pStatusBar = nullptr;

signals:
    // Another view became the active one (or none).
    void activeViewChanged(platform::CView *view);

protected:
    // Rebuilds the menu bar from menu resource nIDMenu.
    void BuildMenuBar(UINT nIDMenu);
    void InstallAccelerators(UINT nIDAccel);
    // Fills a popup from its items; the framework's lists (recent files, windows) are refreshed.
    void FillPopup(QMenu *menu, const std::vector<MenuItemDef> &items);
    virtual void FillWindowList(QMenu *) {}
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    // The command of the accelerator a key event sent to receiver presses, when the receiver
    // is a control of this window; 0 otherwise.
    UINT FindAccelerator(QObject *receiver, QEvent *event) const;
    std::map<UINT, QAction *> m_actions;
    QTimer *m_pUpdateTimer = nullptr; // the pending RequestUpdateCmdUI
};

} // namespace platform
