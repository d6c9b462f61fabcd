// Document templates tie a document class to its frame and first view and to a resource
// number, which selects the window's menu, icon and document string. A multiple-document
// template opens each file in a new window; a single-document one reuses its one document.
#pragma once

#include "platform/ui/CCmdTarget.h"

#include <QString>

#include <vector>

namespace platform {

class CDocument;
class CFrameWnd;

// What the framework passes to a frame while it creates its views.
struct CCreateContext
{
    const CRuntimeClass *m_pNewViewClass = nullptr;
    CDocument *m_pCurrentDoc = nullptr;
    class CDocTemplate *m_pNewDocTemplate = nullptr;
    CFrameWnd *m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget
{
public:
    // The fields of the document string (the program's string of the resource number),
    // separated by "\n".
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(UINT nIDResource, const CRuntimeClass *pDocClass, const CRuntimeClass *pFrameClass,
                 const CRuntimeClass *pViewClass);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    QString GetDocString(DocStringIndex index) const;
    // True when the path's extension is one of the filter extensions (";"-separated), compared
    // without regard to case.
    bool MatchesExtension(const QString &path) const;

    // An empty path makes a new document. Returns the document, or null when it failed (and
    // then no window is left).
    virtual CDocument *OpenDocumentFile(const QString &path, BOOL bMakeVisible = TRUE) = 0;
    const std::vector<CDocument *> &GetDocuments() const { return m_docList; }
    void CloseAllDocuments();

    CDocument *CreateNewDocument();
    CFrameWnd *CreateNewFrame(CDocument *pDoc);
    void InitialUpdateFrame(CFrameWnd *pFrame, CDocument *pDoc, BOOL bMakeVisible = TRUE);
    void AddDocument(CDocument *pDoc);
    void RemoveDocument(CDocument *pDoc);

protected:
    // Opens or renews pDoc in pFrame; on failure destroys the frame (when bDestroy) and returns
    // false.
    bool LoadInto(CDocument *pDoc, CFrameWnd *pFrame, const QString &path, bool bDestroy);

    UINT m_nIDResource;
    const CRuntimeClass *m_pDocClass;
    const CRuntimeClass *m_pFrameClass;
    const CRuntimeClass *m_pViewClass;
    std::vector<CDocument *> m_docList;
};

class CMultiDocTemplate : public CDocTemplate
{
public:
    using CDocTemplate::CDocTemplate;
    CDocument *OpenDocumentFile(const QString &path, BOOL bMakeVisible = TRUE) override;
};

// The frame of a single-document template is the program's main window.
class CSingleDocTemplate : public CDocTemplate
{
public:
    using CDocTemplate::CDocTemplate;
    CDocument *OpenDocumentFile(const QString &path, BOOL bMakeVisible = TRUE) override;
};

} // namespace platform
