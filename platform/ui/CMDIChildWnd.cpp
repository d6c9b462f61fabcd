// Child frames of the multiple-document window.
#include "platform/ui/CMDIChildWnd.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace platform {

CMDIChildWnd::CMDIChildWnd()
{
    setWindowFlags(Qt::Widget);
}

CMDIChildWnd::~CMDIChildWnd()
{
    // Views go first, while the frame is still whole, so their documents see them leave.
    for (CView *view : ViewsUnder(this))
        if (view->GetParentFrame() == this)
            delete view;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, UINT, CFrameWnd *pParentWnd,
                             CCreateContext *pContext)
{
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd *>(pParentWnd);
    if (!m_pMDIFrame || !m_pMDIFrame->GetMDIClient())
        return FALSE;
    m_nIDResource = nIDResource;
    m_pCommandFrame = m_pMDIFrame;
    setObjectName(QString::number(nIDResource));
    if (OnCreate() == -1)
        return FALSE;
    if (!OnCreateClient(pContext))
        return FALSE;
    m_pSubWindow = m_pMDIFrame->GetMDIClient()->addSubWindow(this);
    m_pSubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pSubWindow->hide();
    // Maximising and restoring change the main window's title.
    QObject::connect(m_pSubWindow, &QMdiSubWindow::windowStateChanged, this, [this] {
        if (m_pMDIFrame)
            m_pMDIFrame->OnUpdateFrameTitle(TRUE);
    });
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (!m_pSubWindow)
        return;
    if (nCmdShow == SW_SHOWMAXIMIZED)
        m_pSubWindow->showMaximized();
    else if (nCmdShow == SW_SHOWMINIMIZED)
        m_pSubWindow->showMinimized();
    else
        m_pSubWindow->show();
    show();
    m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL)
{
    CDocument *doc = GetActiveDocument();
    if (!doc) {
        for (CView *view : ViewsUnder(this))
            if (view->GetDocument()) {
                doc = view->GetDocument();
                break;
            }
    }
    const QString title = doc ? doc->GetTitle() : QString();
    m_strTitle = title;
    if (m_pSubWindow && m_pSubWindow->windowTitle() != title)
        m_pSubWindow->setWindowTitle(title);
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::DestroyWindow()
{
    QMdiSubWindow *sub = m_pSubWindow;
    CMDIFrameWnd *frame = m_pMDIFrame;
    // The document windows of a main window are maximised together: closing the maximised one
    // must not leave the next one restored to a small window (the MDI area restores a window
    // when another is maximised over it).
    const bool maximized = sub && sub->isMaximized();
    m_pSubWindow = nullptr;
    if (sub) {
        sub->setWidget(nullptr);
        delete this;
        delete sub;
    } else {
        delete this;
    }
    if (frame)
        QTimer::singleShot(0, frame, [frame, maximized] {
            if (maximized)
                if (CMDIChildWnd *next = frame->MDIGetActive())
                    if (QMdiSubWindow *shown = next->GetSubWindow(); shown && !shown->isMaximized())
                        shown->showMaximized();
            frame->OnUpdateFrameTitle(TRUE);
            frame->UpdateCmdUI();
        });
}

bool CMDIChildWnd::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    // The view (and through it the document), then this frame; the main window asks the
    // application itself.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, pUI))
        return true;
    return DispatchOwn(id, pUI);
}

void CMDIChildWnd::closeEvent(QCloseEvent *event)
{
    // Closing may destroy this window: do it after the event has been handled.
    event->ignore();
    QTimer::singleShot(0, this, [this] { OnClose(); });
}

void CMDIChildWnd::OnClose()
{
    CDocument *doc = GetActiveDocument();
    if (!doc)
        for (CView *view : ViewsUnder(this))
            if ((doc = view->GetDocument()))
                break;
    if (doc && !doc->CanCloseFrame(this))
        return;
    bool last = true;
    if (doc)
        for (CView *view : doc->GetViews())
            if (view->GetParentFrame() != this)
                last = false;
    if (doc && last)
        doc->OnCloseDocument();
    else
        DestroyWindow();
}

} // namespace platform
