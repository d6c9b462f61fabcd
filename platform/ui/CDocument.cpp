// Documents: views, titles, the modified flag and the file commands.
#include "platform/ui/CDocument.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

namespace platform {

CDocument::CDocument()
{
    // Registers the file commands so DispatchOwn can route them to this document.
    OnCommand(ID_FILE_CLOSE, &CDocument::OnFileClose);
    OnCommand(ID_FILE_SAVE, &CDocument::OnFileSave);
    OnCommand(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs);
}

CDocument::~CDocument()
{
    // Views outliving the document must not point at freed memory; the template then drops it from
    // its list.
    for (CView *view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetPathName(const QString &path, BOOL bAddToMRU)
{
    // The path is stored absolute but the title is only the file name: "docs/report.txt" gives the
    // title "report.txt".
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const QString &title)
{
    // Frame titles are refreshed on every call; titleChanged is sent only when the text differs.
    const bool changed = m_strTitle != title;
    m_strTitle = title;
    for (CView *view : m_viewList)
        if (CFrameWnd *frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    if (changed)
        emit titleChanged(title);
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    const bool modified = bModified != FALSE;
    // Setting the same value again sends no signal and requests no update.
    if (modified == m_bModified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
    // Save and its toolbar button follow the flag at once, edited from a command or not.
    if (CFrameWnd *main = AfxGetMainWnd())
        main->RequestUpdateCmdUI();
}

void CDocument::AddView(CView *pView)
{
    // Adding a view twice is ignored, so each view appears once.
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView *pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Removing the last view closes the document, unless auto-delete is off or a close is already
    // under way (OnCloseDocument destroying frames removes views and would otherwise recurse).
    if (m_viewList.empty() && m_bAutoDelete && !m_bClosing)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView *pSender, long lHint, CObject *pHint)
{
    // A view may replace another while it updates; walk a copy and skip the ones gone.
    const std::vector<CView *> views = m_viewList;
    for (CView *view : views)
        if (view != pSender &&
            std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
            view->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = false;
    m_strPathName.clear();
    // An existing title is kept; only an untitled document gets the Untitled string.
    if (m_strTitle.isEmpty())
        SetTitle(AfxGetApp() ? AfxGetApp()->LoadString(AFX_IDS_UNTITLED) : QString("Untitled"));
    return TRUE;
}

// The base open reads nothing: it clears the contents and the flag, and derived documents read the
// file.
BOOL CDocument::OnOpenDocument(const QString &)
{
    DeleteContents();
    m_bModified = false;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString &)
{
    // The base save writes nothing and reports failure, so DoSave fails unless a derived document
    // overrides this.
    return FALSE;
}

void CDocument::OnCloseDocument()
{
    // Guards against re-entry while the frames are being destroyed.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Destroying the frames destroys the views; the document outlives them.
    std::vector<CFrameWnd *> frames;
    // Frames are collected first, each once, because destroying one removes its views from
    // m_viewList; a frame holding two views is destroyed once.
    for (CView *view : m_viewList)
        if (CFrameWnd *frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    for (CFrameWnd *frame : frames)
        frame->DestroyWindow();
    DeleteContents();
    m_bClosing = false;
    // Deletion comes last; nothing touches the object afterwards.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // An untitled document is named by its path in the question.
    const QString name = m_strTitle.isEmpty() ? m_strPathName : m_strTitle;
    switch (AfxMessageBox(QString("Save changes to %1?").arg(name),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // Yes saves; a failed or cancelled save returns FALSE, so the caller abandons the close.
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd *pFrame)
{
    // Another window of the document keeps it open.
    for (CView *view : m_viewList)
        if (view->GetParentFrame() != pFrame)
            return TRUE;
    return SaveModified();
}

BOOL CDocument::DoSave(const QString &path, BOOL bReplace)
{
    QString newName = path;
    if (newName.isEmpty()) {
        // The proposed name is the current path, or the title for a document never saved.
        newName = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        QString filter;
        if (m_pDocTemplate) {
            const QString ext = m_pDocTemplate->GetDocString(CDocTemplate::filterExt);
            const QString name = m_pDocTemplate->GetDocString(CDocTemplate::filterName);
            if (!name.isEmpty() && !ext.isEmpty())
                filter = name + "|*" + QString(ext).replace(";", ";*") + "|";
        }
        filter += AfxGetApp()->LoadString(AFX_IDS_ALLFILTER) + "|*||";
        if (!AfxGetApp()->DoPromptFileName(newName, AfxGetApp()->LoadString(AFX_IDS_SAVEFILE),
                                           false, filter))
            return FALSE;
    }
    // The file the user chose is left as it is when saving fails: nothing is removed here. A
    // save that runs out of memory fails as a whole, and the document stays modified.
    try {
        if (!OnSaveDocument(newName))
            return FALSE;
    } catch (const std::bad_alloc &) {
        AfxShowMemoryFailure();
        return FALSE;
    }
    // With bReplace false the file is written as a copy and the document keeps its path and title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A document without a path passes an empty path, which turns Save into Save As.
    return DoSave(m_strPathName);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(QString());
}

bool CDocument::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    // A document handles only its own commands; anything else returns false to its caller.
    return DispatchOwn(id, pUI);
}

} // namespace platform
