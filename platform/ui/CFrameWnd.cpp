// Frame windows: creation, the active view, command routing and command states, dropped files and
// closing.
#include "platform/ui/CFrameWnd.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <new>

namespace platform {

CFrameWnd::CFrameWnd()
{
    // Views travel in the frames' and splitters' signals, also queued ones.
    static const int viewType = qRegisterMetaType<CView *>();
    Q_UNUSED(viewType);
    OnCommand(ID_VIEW_TOOLBAR, &CFrameWnd::OnViewToolBar);
    OnUpdateCommandUI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateViewToolBar);
    OnCommand(ID_VIEW_STATUS_BAR, &CFrameWnd::OnViewStatusBar);
    OnUpdateCommandUI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateViewStatusBar);
    OnCommand(ID_NEXT_PANE, &CFrameWnd::OnNextPane);
    OnCommand(ID_PREV_PANE, &CFrameWnd::OnPrevPane);
    OnUpdateCommandUI(ID_NEXT_PANE, &CFrameWnd::OnUpdateNextPane);
    OnUpdateCommandUI(ID_PREV_PANE, &CFrameWnd::OnUpdateNextPane);
    if (qApp) {
        // The view that gets the keyboard focus becomes its frame's active view.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            for (QWidget *w = now; w; w = w->parentWidget()) {
                if (auto *view = dynamic_cast<CView *>(w)) {
                    if (view->GetParentFrame() == this && view != m_pViewActive) {
                        SetActiveView(view, FALSE);
                        RequestUpdateCmdUI(); // the route of the commands changed
                    }
                    return;
                }
            }
        });
    }
}

CFrameWnd::~CFrameWnd()
{
    if (qApp)
        QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (m_pUpdateTimer)
        m_pUpdateTimer->stop();
    CWinApp *app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, UINT, CFrameWnd *, CCreateContext *pContext)
{
    CWinApp *app = AfxGetApp();
    m_nIDResource = nIDResource;
    m_strTitle = app ? app->LoadString(nIDResource).section('\n', 0, 0) : QString();
    if (m_strTitle.isEmpty() && app)
        m_strTitle = app->m_pszAppName;
    setObjectName(QString::number(nIDResource));
    BuildMenuBar(nIDResource);
    InstallAccelerators(nIDResource);
    if (OnCreate() == -1)
        return FALSE;
    if (!OnCreateClient(pContext))
        return FALSE;
    OnUpdateFrameTitle(TRUE);
    // The user's keys and clicks anywhere in the program can change what its commands may do
    // (a selection, an edit); the states follow once each is handled.
    if (qApp)
        qApp->installEventFilter(this);
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext *pContext)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext) ? TRUE : FALSE;
}

CView *CFrameWnd::CreateView(CCreateContext *pContext, UINT nID)
{
    auto *view = dynamic_cast<CView *>(pContext->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    if (!view->Create(this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    setCentralWidget(view);
    return view;
}

void CFrameWnd::SetActiveView(CView *pView, BOOL bNotify)
{
    CView *old = m_pViewActive;
    if (old == pView)
        return;
    m_pViewActive = pView;
    if (bNotify) {
        if (old)
            old->OnActivateView(FALSE, pView, old);
        if (pView)
            pView->OnActivateView(TRUE, pView, old);
    }
    emit activeViewChanged(pView);
}

CDocument *CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument *pDoc, BOOL bMakeVisible)
{
    std::vector<CView *> views;
    if (pDoc)
        for (CView *view : pDoc->GetViews())
            if (view->GetParentFrame() == this)
                views.push_back(view);
    if (!m_pViewActive && !views.empty())
        SetActiveView(views.front(), FALSE);
    for (CView *view : views)
        view->OnInitialUpdate();
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    raise();
    activateWindow();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument *doc = GetActiveDocument();
    if (bAddToTitle && doc && !doc->GetTitle().isEmpty())
        setWindowTitle(doc->GetTitle() + " - " + m_strTitle);
    else
        setWindowTitle(m_strTitle);
}

void CFrameWnd::ShowWindow(int nCmdShow)
{
    switch (nCmdShow) {
    case SW_HIDE:
        hide();
        break;
    case SW_SHOWMAXIMIZED:
        showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        showMinimized();
        break;
    default:
        show();
        break;
    }
}

void CFrameWnd::DestroyWindow()
{
    delete this;
}

QAction *CFrameWnd::GetCommandAction(UINT id)
{
    if (m_pCommandFrame && m_pCommandFrame != this)
        return m_pCommandFrame->GetCommandAction(id);
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto *action = new QAction(this);
    action->setObjectName(QString::number(id));
    if (CWinApp *app = AfxGetApp()) {
        const QString text = app->LoadString(id);
        action->setStatusTip(AfxExtractSubString(text, 0));
        const QString tip = AfxExtractSubString(text, 1);
        if (!tip.isEmpty())
            action->setToolTip(tip);
    }
    QObject::connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    addAction(action); // accelerators work whether or not a menu shows the command
    m_actions.emplace(id, action);
    UpdateCommand(id, action); // a new action starts in its command's state
    return action;
}

void CFrameWnd::UpdateCmdUI()
{
    if (m_pCommandFrame && m_pCommandFrame != this) {
        m_pCommandFrame->UpdateCmdUI();
        return;
    }
    if (m_pUpdateTimer)
        m_pUpdateTimer->stop();
    for (auto &[id, action] : m_actions)
        UpdateCommand(id, action);
}

void CFrameWnd::RequestUpdateCmdUI()
{
    if (m_pCommandFrame && m_pCommandFrame != this) {
        m_pCommandFrame->RequestUpdateCmdUI();
        return;
    }
    if (!m_pUpdateTimer) {
        m_pUpdateTimer = new QTimer(this);
        m_pUpdateTimer->setSingleShot(true);
        m_pUpdateTimer->setInterval(0);
        QObject::connect(m_pUpdateTimer, &QTimer::timeout, this, [this] { UpdateCmdUI(); });
    }
    if (!m_pUpdateTimer->isActive())
        m_pUpdateTimer->start();
}

void CFrameWnd::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RequestUpdateCmdUI();
    QMainWindow::changeEvent(event);
}

UINT CFrameWnd::FindAccelerator(QObject *receiver, QEvent *event) const
{
    // Only this window's own controls: a dialog, a menu that is open or another program
    // window keeps its keys.
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || widget->window() != this || m_pCommandFrame)
        return 0;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_unknown || key->key() == 0)
        return 0;
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const auto &[id, action] : m_actions)
        if (action->shortcuts().contains(pressed))
            return id;
    return 0;
}

bool CFrameWnd::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A key of the program's accelerator table is the program's command in every control
        // of the window: the table is asked before the focused control sees the key. Claiming
        // the key here keeps both the control's own meaning of it and Qt's shortcut out; the
        // key press that follows runs the command.
        if (FindAccelerator(watched, event)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const UINT id = FindAccelerator(watched, event)) {
            // The key is the table's even when its command is disabled now: then nothing runs,
            // as the menu item would not.
            ExecuteCommand(id);
            return true;
        }
        RequestUpdateCmdUI();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        RequestUpdateCmdUI();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWnd::UpdateCommand(UINT id, QAction *action)
{
    CCmdUI ui(id);
    const bool handled = OnCmdMsg(id, &ui);
    action->setEnabled(handled && ui.m_bEnabled);
    if (ui.m_nCheck) {
        action->setCheckable(true);
        // A menu item shows a picture or its check mark, not both: a command with a check
        // shows the check in the menus, while a toolbar button keeps its picture, pressed.
        action->setIconVisibleInMenu(false);
        action->setChecked(*ui.m_nCheck != 0);
    } else if (action->isCheckable()) {
        action->setChecked(false);
    }
    if (ui.m_strText)
        action->setText(*ui.m_strText);
}

bool CFrameWnd::ExecuteCommand(UINT id)
{
    if (m_pCommandFrame && m_pCommandFrame != this)
        return m_pCommandFrame->ExecuteCommand(id);
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui) || !ui.m_bEnabled) {
        UpdateCmdUI();
        return false;
    }
    QPointer<CFrameWnd> self(this);
    // A command that runs out of memory ends there with the message; what it did before is the
    // command's to undo (opens and saves fail whole), and the program goes on.
    try {
        OnCmdMsg(id, nullptr);
    } catch (const std::bad_alloc &) {
        AfxShowMemoryFailure();
    }
    if (self)
        RequestUpdateCmdUI();
    return true;
}

bool CFrameWnd::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, pUI))
        return true;
    if (DispatchOwn(id, pUI))
        return true;
    CWinApp *app = AfxGetApp();
    return app && app->OnCmdMsg(id, pUI);
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CFrameWnd::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    OnDropFiles(event->mimeData()->urls());
}

void CFrameWnd::OnDropFiles(const QList<QUrl> &files)
{
    CWinApp *app = AfxGetApp();
    if (!app)
        return;
    for (const QUrl &url : files)
        if (url.isLocalFile())
            app->OpenDocumentFile(url.toLocalFile());
}

void CFrameWnd::closeEvent(QCloseEvent *event)
{
    event->ignore();
    CWinApp *app = AfxGetApp();
    if (!app || app->m_pMainWnd != this || !app->IsRunning()) {
        OnClose();
        return;
    }
    // What the program writes as its main window closes is part of the exit's settings.
    app->BeginExitWrites();
    const QPointer<CFrameWnd> self(this);
    OnClose();
    // A close called off (a document the user kept) leaves the program running.
    if (self && self->isVisible())
        app->EndExitWrites();
}

void CFrameWnd::OnClose()
{
    CWinApp *app = AfxGetApp();
    if (app && app->GetDocManager() && !app->GetDocManager()->SaveAllModified())
        return;
    const bool mainWindow = app && app->m_pMainWnd == this;
    // The windows leave the screen before their documents close, as the user asked.
    hide();
    // Closing the documents destroys their frames, and in a single-document program this
    // window is one of them: nothing of it may be touched once they are closed.
    if (app)
        app->CloseAllDocuments();
    if (mainWindow)
        QApplication::quit();
}
} // namespace platform
