// The multiple-document main window.
#include "platform/ui/CMDIFrameWnd.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <algorithm>

namespace platform {

CMDIFrameWnd::CMDIFrameWnd()
{
    OnCommand(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade);
    OnCommand(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTile);
    OnCommand(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowTile);
    OnCommand(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnWindowArrange);
    // Arrange, Cascade and both Tiles: enabled while a child window is open.
    OnUpdateCommandUIRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT,
                           &CMDIFrameWnd::OnUpdateWindowCommand);
    // Window > New Window (ID_WINDOW_NEW) is deliberately left without a handler, so it stays
    // disabled in menus, toolbars and accelerators. A second frame on the same document would
    // need every view kind kept in step with the others' unsaved edits (the search view's
    // filter text, for one, is copied whole into its document on every change, and two such
    // views would overwrite each other). No view here does that, so no document gets a second
    // window.
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // Child windows go while this frame is whole; their activation changes are not followed.
    if (m_pMdiArea)
        QObject::disconnect(m_pMdiArea, nullptr, this, nullptr);
    for (CMDIChildWnd *child : GetChildFrames())
        child->DestroyWindow();
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, UINT style, CFrameWnd *pParentWnd,
                             CCreateContext *pContext)
{
    m_nMenuShown = nIDResource;
    return CFrameWnd::LoadFrame(nIDResource, style, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(CCreateContext *)
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName("MDIClient");
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, this,
                     [this] { OnChildActivated(); });
    return TRUE;
}

CMDIChildWnd *CMDIFrameWnd::MDIGetActive() const
{
    if (!m_pMdiArea)
        return nullptr;
    QMdiSubWindow *sub = m_pMdiArea->currentSubWindow();
    return sub ? dynamic_cast<CMDIChildWnd *>(sub->widget()) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd *pChild)
{
    if (m_pMdiArea && pChild && pChild->GetSubWindow())
        m_pMdiArea->setActiveSubWindow(pChild->GetSubWindow());
}

std::vector<CMDIChildWnd *> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd *> children;
    if (m_pMdiArea)
        for (QMdiSubWindow *sub : m_pMdiArea->subWindowList())
            if (auto *child = dynamic_cast<CMDIChildWnd *>(sub->widget()))
                children.push_back(child);
    return children;
}

CDocument *CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd *child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

CFrameWnd *CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd *child = MDIGetActive();
    return child ? static_cast<CFrameWnd *>(child) : this;
}

QString MDIFrameTitle(const QString &appTitle, const QString &docTitle, bool bMaximized)
{
    if (docTitle.isEmpty())
        return appTitle;
    return bMaximized ? appTitle + " - [" + docTitle + "]" : appTitle + " - " + docTitle;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The whole title is made here, the maximised child's bracketed name included; the MDI
    // area, which would add that name itself, finds it there and leaves the title alone.
    CMDIChildWnd *child = MDIGetActive();
    CDocument *doc = GetActiveDocument();
    const QString docTitle = bAddToTitle && doc ? doc->GetTitle() : QString();
    const bool maximized = child && child->GetSubWindow() && child->GetSubWindow()->isMaximized();
    const QString title = MDIFrameTitle(m_strTitle, docTitle, maximized);
    if (windowTitle() != title)
        setWindowTitle(title);
}

bool CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    if (CMDIChildWnd *child = MDIGetActive(); child && child->OnCmdMsg(id, pUI))
        return true;
    return CFrameWnd::OnCmdMsg(id, pUI);
}

void CMDIFrameWnd::OnChildActivated()
{
    // The menu bar is that of the active window's document type, or the frame's own.
    CMDIChildWnd *child = MDIGetActive();
    const UINT menu = child ? child->GetResourceID() : m_nIDResource;
    if (menu != m_nMenuShown || menuBar()->actions().isEmpty()) {
        m_nMenuShown = menu;
        BuildMenuBar(AfxGetApp() && AfxGetApp()->FindMenu(menu) ? menu : m_nIDResource);
    }
    OnUpdateFrameTitle(TRUE);
    UpdateCmdUI();
    if (child != m_pLastActive) {
        m_pLastActive = child;
        emit childActivated(child);
    }
}

void CMDIFrameWnd::FillWindowList(QMenu *menu)
{
    const std::vector<CMDIChildWnd *> children = GetChildFrames();
    if (children.empty())
        return;
    menu->addSeparator();
    CMDIChildWnd *active = MDIGetActive();
    int number = 1;
    for (CMDIChildWnd *child : children) {
        QAction *entry = menu->addAction(QString("&%1 %2").arg(number++).arg(child->GetTitle()));
        entry->setCheckable(true);
        entry->setChecked(child == active);
        QObject::connect(entry, &QAction::triggered, this, [this, child] {
            for (CMDIChildWnd *c : GetChildFrames())
                if (c == child)
                    MDIActivate(child);
        });
    }
}

std::vector<QRect> CascadeRects(QSize area, int count, int step)
{
    std::vector<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    step = std::max(1, step);
    const int spread = step * (count - 1);
    const QSize size(std::max(area.width() * 2 / 3, area.width() - spread),
                     std::max(area.height() * 2 / 3, area.height() - spread));
    // How many steps fit before a window would reach past the area.
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    const int steps = std::max(1, room / step + 1);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % steps) * step;
        rects.emplace_back(QPoint(offset, offset), size);
    }
    return rects;
}

void CMDIFrameWnd::OnWindowCascade()
{
    // The windows keep a size that shows their contents, not the small size Qt's own cascade
    // gives them from their size hints.
    std::vector<QMdiSubWindow *> shown;
    for (QMdiSubWindow *sub : m_pMdiArea->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            shown.push_back(sub);
    QMdiSubWindow *active = m_pMdiArea->activeSubWindow();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                     style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const std::vector<QRect> rects =
        CascadeRects(m_pMdiArea->viewport()->size(), int(shown.size()), step);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->isMaximized())
            shown[i]->showNormal();
        shown[i]->setGeometry(rects[i]);
        shown[i]->raise();
    }
    if (active)
        m_pMdiArea->setActiveSubWindow(active);
}

void CMDIFrameWnd::OnWindowTile()
{
    m_pMdiArea->tileSubWindows();
}

void CMDIFrameWnd::OnWindowArrange()
{
    // Minimised windows line up at the bottom of the area.
    const QList<QMdiSubWindow *> subs = m_pMdiArea->subWindowList();
    int x = 0;
    for (QMdiSubWindow *sub : subs) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        sub->move(x, m_pMdiArea->viewport()->height() - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI *pUI)
{
    pUI->Enable(!GetChildFrames().empty());
}

} // namespace platform
