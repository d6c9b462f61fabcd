// A view: a window that shows part of a document, answers commands before its document does,
// and prints through the framework's print loop (dialog, preview, pages on QPrinter).
#pragma once

#include "platform/ui/CCmdTarget.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class QPrinter;

namespace platform {

class CDC;
class CDocument;
class CFrameWnd;
struct CCreateContext;

// The state of one print job: the page range, the page being printed and its drawing area.
struct CPrintInfo
{
    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
    int GetFromPage() const { return m_nFromPage > 0 ? m_nFromPage : m_nMinPage; }
    int GetToPage() const { return m_nToPage > 0 ? m_nToPage : m_nMaxPage; }

    BOOL m_bDirect = FALSE; // no print dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    int m_nCurPage = 1;
    QRect m_rectDraw; // the printable page in device pixels
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF; // unknown until OnBeginPrinting tells
    int m_nFromPage = 0;
    int m_nToPage = 0;
};

class CView;
// The views inside a window (CView has no meta-object of its own, so Qt's findChildren cannot
// tell views from other widgets).
std::vector<CView *> ViewsUnder(const QWidget *root);

// For tests: hook runs before each page of a job or a preview is drawn, with the page's number
// (to make a job last long enough for its progress dialog); an empty hook removes it.
void SetPrintPageHookForTests(std::function<void(int page)> hook);

class CView : public QWidget, public CCmdTarget
{
public:
    CView();
    ~CView() override;

    // Puts the view into its parent window and attaches it to the context's document.
    virtual BOOL Create(QWidget *pParent, UINT nID, CCreateContext *pContext);

    CDocument *GetDocument() const { return m_pDocument; }
    CFrameWnd *GetParentFrame() const;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView *pSender, long lHint, CObject *pHint);
    virtual void OnDraw(CDC *) {}
    virtual void OnActivateView(BOOL bActivate, CView *pActivateView, CView *pDeactiveView);

    // Printing: OnPreparePrinting (normally DoPreparePrinting), OnBeginPrinting, then per page
    // OnPrepareDC and OnPrint, then OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo *pInfo);
    BOOL DoPreparePrinting(CPrintInfo *pInfo);
    virtual void OnBeginPrinting(CDC *, CPrintInfo *) {}
    virtual void OnPrepareDC(CDC *, CPrintInfo *) {}
    virtual void OnPrint(CDC *pDC, CPrintInfo *) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC *, CPrintInfo *) {}
    // Whether the view has pages to print now: its Print, Print Direct and Print Preview are
    // enabled only then, so that Print Preview is offered exactly where Print prints.
    virtual bool HasPagesToPrint() const { return true; }
    // Prints the view's pages on a printer set up by the caller (a PDF file, for instance), as
    // Print Direct does; FALSE when the view declines to print.
    BOOL PrintToPrinter(QPrinter &printer);

    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;

protected:
    // Print (57607), print direct (57608) and print preview (57609) by the framework.
    void EnableStandardPrinting();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnUpdateFilePrint(CCmdUI *pCmdUI);
    void paintEvent(QPaintEvent *event) override;
    // For a view that is one control filling the pane (a list, a tree): lays the control out
    // edge to edge and passes the view's focus on to it.
    void FillWith(QWidget *control);

private:
    friend class CDocument;
    void RunPrintJob(bool direct);
    CDocument *m_pDocument = nullptr;
};

} // namespace platform
