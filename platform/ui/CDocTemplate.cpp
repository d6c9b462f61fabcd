// Document templates: creating a document with its frame and views, and opening files in them.
#include "platform/ui/CDocTemplate.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace platform {

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass *pDocClass,
                           const CRuntimeClass *pFrameClass, const CRuntimeClass *pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments();
}

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    const CWinApp *app = AfxGetApp();
    // The resource string is split at "\n" and the field at index is taken; for "Doc\nText\nText
    // document\nText files\n.txt;.log", filterExt (4) gives ".txt;.log". A missing field, or no
    // application, gives an empty string.
    return app ? app->LoadString(m_nIDResource).section('\n', index, index) : QString();
}

bool CDocTemplate::MatchesExtension(const QString &path) const
{
    // Takes the text after the last dot: "notes.tar.gz" gives "gz". A name without a dot would
    // yield the whole name, so it is rejected just below.
    const QString suffix = QFileInfo(path).fileName().section('.', -1);
    if (!QFileInfo(path).fileName().contains('.'))
        return false;
    const QStringList exts = GetDocString(filterExt).split(';', Qt::SkipEmptyParts);
    for (QString ext : exts) {
        ext = ext.trimmed();
        // Entries may be written "*.txt", ".txt" or "txt"; stripping a leading "*" and then "."
        // reduces all three to "txt".
        if (ext.startsWith("*"))
            ext.remove(0, 1);
        if (ext.startsWith('.'))
            ext.remove(0, 1);
        if (!ext.isEmpty() && ext.compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CDocTemplate::CloseAllDocuments()
{
    // Closes from the back. OnCloseDocument normally deletes the document, whose destructor
    // removes it through RemoveDocument and shrinks the list; an unchanged size shows it survived,
    // and dropping it by hand keeps the loop from repeating it for ever.
    while (!m_docList.empty()) {
        CDocument *doc = m_docList.back();
        const std::size_t before = m_docList.size();
        doc->OnCloseDocument();
        if (m_docList.size() == before) {
            // A document that stays alive after closing is not ours to keep any longer.
            m_docList.pop_back();
            doc->m_pDocTemplate = nullptr;
        }
    }
}

CDocument *CDocTemplate::CreateNewDocument()
{
    // The runtime class must create a CDocument; a null or different object gives null, and
    // nothing is registered.
    auto *doc = dynamic_cast<CDocument *>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd *CDocTemplate::CreateNewFrame(CDocument *pDoc)
{
    auto *frame =
        dynamic_cast<CFrameWnd *>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
    if (!frame)
        return nullptr;
    // The context tells the frame which view class to create and which document and template to
    // attach that view to.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    CWinApp *app = AfxGetApp();
    // Frames are parented to the main window when there is one.
    CFrameWnd *parent = app ? app->m_pMainWnd : nullptr;
    if (!frame->LoadFrame(m_nIDResource, FWS_ADDTOTITLE, parent, &context)) {
        // A frame that failed to load is deleted here, so the caller never sees it.
        delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd *pFrame, CDocument *pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument *pDoc)
{
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument *pDoc)
{
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
    pDoc->m_pDocTemplate = nullptr;
}

bool CDocTemplate::LoadInto(CDocument *pDoc, CFrameWnd *pFrame, const QString &path, bool bDestroy)
{
    bool ok = false;
    if (path.isEmpty()) {
        ok = pDoc->OnNewDocument() != FALSE;
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // An open that runs out of memory fails as a whole: the new window goes.
        try {
            ok = pDoc->OnOpenDocument(path) != FALSE;
        } catch (const std::bad_alloc &) {
            ok = false;
            AfxShowMemoryFailure();
        }
        QApplication::restoreOverrideCursor();
        // The path is set only after a successful open, so a reused document keeps its old path
        // when opening fails.
        if (ok)
            pDoc->SetPathName(path);
    }
    if (!ok && bDestroy) {
        // The new window goes, and the document with it; no message beyond the document's own.
        pDoc->m_bAutoDelete = FALSE;
        pFrame->DestroyWindow();
        delete pDoc;
    }
    return ok;
}

CDocument *CMultiDocTemplate::OpenDocumentFile(const QString &path, BOOL bMakeVisible)
{
    CDocument *doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    doc->m_bAutoDelete = FALSE; // the document outlives a frame that fails half-way
    CFrameWnd *frame = CreateNewFrame(doc);
    // Auto-delete is back on once the frame exists, so closing the document's last view later
    // deletes it.
    doc->m_bAutoDelete = TRUE;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    // On failure LoadInto has already destroyed the frame and deleted the document.
    if (!LoadInto(doc, frame, path, true))
        return nullptr;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

CDocument *CSingleDocTemplate::OpenDocumentFile(const QString &path, BOOL bMakeVisible)
{
    // A single-document template reuses its one document; the user is first asked to save its
    // changes, and cancelling leaves it untouched.
    CDocument *doc = m_docList.empty() ? nullptr : m_docList.front();
    CFrameWnd *frame = nullptr;
    bool created = false;
    if (doc) {
        if (!doc->SaveModified())
            return nullptr;
        if (!doc->GetViews().empty())
            frame = doc->GetViews().front()->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc);
        doc->m_bAutoDelete = TRUE;
        if (!frame) {
            delete doc;
            return nullptr;
        }
        created = true;
    }
    // Only a frame and document created by this call are destroyed on failure; a reused document
    // keeps its window.
    if (!LoadInto(doc, frame, path, created))
        return nullptr;
    // The first frame a single-document template creates becomes the application's main window.
    if (created && AfxGetApp() && !AfxGetApp()->m_pMainWnd)
        AfxGetApp()->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

} // namespace platform
