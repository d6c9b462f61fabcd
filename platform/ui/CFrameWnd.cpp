// Frame windows: resources to menus and actions, command routing and command states.
#include "platform/ui/CFrameWnd.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {
constexpr const char *kDynamicMarker = "kvqDynamicMarker";
constexpr const char *kDynamicItem = "kvqDynamicItem";
} // namespace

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
    OnCmdMsg(id, nullptr);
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
constexpr int kMaxSavedBars = 16;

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
    const int count =
        std::clamp(app->GetProfileInt(section + "-Summary", "Bars", 0), 0, kMaxSavedBars);
    for (int i = 0; i < count; ++i) {
        const QString key = section + "-Bar" + QString::number(i);
        const int id = app->GetProfileInt(key, "BarID", -1);
        const int visible = app->GetProfileInt(key, "Visible", -1);
        QWidget *bar = nullptr;
        if (m_pToolBar && id >= 0 && m_pToolBar->objectName() == QString::number(id))
            bar = static_cast<QWidget *>(m_pToolBar);
        else if (m_pStatusBar && id >= 0 && m_pStatusBar->objectName() == QString::number(id))
            bar = static_cast<QWidget *>(m_pStatusBar);
        if (!bar)
            continue;
        if (bar == static_cast<QWidget *>(m_pToolBar)) {
            const Qt::ToolBarArea area = ToolBarArea(app->GetProfileInt(key, "Docking", 0));
            if (area != Qt::NoToolBarArea)
                addToolBar(area, static_cast<QToolBar *>(m_pToolBar));
        }
        if (visible == 0 || visible == 1)
            bar->setVisible(visible == 1);
    }
}

void CFrameWnd::SetMessageText(const QString &text)
{
    if (CFrameWnd *frame = m_pCommandFrame ? m_pCommandFrame : this; frame->m_pStatusBar)
        frame->m_pStatusBar->SetMessageText(text);
}

void CFrameWnd::BuildMenuBar(UINT nIDMenu)
{
    CWinApp *app = AfxGetApp();
    const MenuDef *def = app ? app->FindMenu(nIDMenu) : nullptr;
    QMenuBar *bar = menuBar();
    // Popups of the old menu may be running the command that switched menus: delete them later.
    for (QMenu *old : bar->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    if (!def)
        return;
    for (const MenuItemDef &item : *def) {
        if (item.items.empty())
            continue;
        auto *popup = new QMenu(item.text, bar);
        FillPopup(popup, item.items);
        bar->addMenu(popup);
    }
}

void CFrameWnd::FillPopup(QMenu *menu, const std::vector<MenuItemDef> &items)
{
    for (const MenuItemDef &item : items) {
        if (!item.items.empty()) {
            auto *popup = new QMenu(item.text, menu);
            FillPopup(popup, item.items);
            menu->addMenu(popup);
        } else if (item.id == 0) {
            menu->addSeparator();
        } else if (item.id == ID_FILE_MRU_FILE1 || item.id == ID_MENU_WINDOW_LIST) {
            QAction *marker = menu->addSeparator();
            marker->setVisible(false);
            marker->setProperty(kDynamicMarker, item.id);
        } else {
            QAction *action = GetCommandAction(item.id);
            action->setText(item.text.section('\t', 0, 0));
            menu->addAction(action);
        }
    }
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The recent files and the windows change while the program runs.
        for (QAction *old : menu->actions()) {
            if (old->property(kDynamicItem).isValid()) {
                menu->removeAction(old);
                if (old->parent() == menu)
                    delete old;
            }
        }
        for (QAction *marker : menu->actions()) {
            const QVariant kind = marker->property(kDynamicMarker);
            if (!kind.isValid())
                continue;
            QMenu scratch;
            if (kind.toUInt() == ID_MENU_WINDOW_LIST) {
                FillWindowList(&scratch);
            } else if (CRecentFileList *mru = AfxGetApp()->GetRecentFileList()) {
                const int count = std::max(1, mru->GetCount());
                for (int i = 0; i < count; ++i) {
                    QAction *entry = GetCommandAction(ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
                    entry->setText(mru->GetCount() == 0 ? AfxGetApp()->LoadString(AFX_IDS_MRU_EMPTY)
                                                        : mru->GetDisplayName(i));
                    scratch.addAction(entry);
                }
                scratch.addSeparator();
            }
            for (QAction *entry : scratch.actions()) {
                if (entry->parent() == &scratch)
                    entry->setParent(menu);
                entry->setProperty(kDynamicItem, true);
                menu->insertAction(marker, entry);
            }
        }
        UpdateCmdUI();
    });
}

void CFrameWnd::InstallAccelerators(UINT nIDAccel)
{
    CWinApp *app = AfxGetApp();
    const AccelTable *table = app ? app->FindAccelerators(nIDAccel) : nullptr;
    if (!table)
        return;
    for (const AccelDef &accel : *table) {
        QAction *action = GetCommandAction(accel.id);
        QList<QKeySequence> keys = action->shortcuts();
        if (!keys.contains(accel.key))
            keys.append(accel.key);
        action->setShortcuts(keys);
    }
}

void CFrameWnd::TrackPopupMenu(UINT nIDMenu, int nSubMenu, const QPoint &globalPos)
{
    CWinApp *app = AfxGetApp();
    const MenuDef *def = app ? app->FindMenu(nIDMenu) : nullptr;
    if (!def || nSubMenu < 0 || nSubMenu >= static_cast<int>(def->size()))
        return;
    QMenu menu(this);
    FillPopup(&menu, (*def)[static_cast<std::size_t>(nSubMenu)].items);
    UpdateCmdUI();
    menu.exec(globalPos);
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
    OnClose();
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
    if (views.size() < 2)
        return;
    auto it = std::find(views.begin(), views.end(), m_pViewActive);
    const int n = static_cast<int>(views.size());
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
    pUI->Enable(ViewsOf(this).size() > 1);
}

} // namespace platform
