// A small program on the framework for its tests: a document that opens any readable file but
// one holding "bad", views that answer commands and print pages, a child frame with a 1 x 2
// splitter, an MDI main frame with a toolbar and a status bar, and the application with two
// document types (".tdoc" and ".other").
#pragma once

#include "platform/ui/CDocument.h"
#include "platform/ui/CListView.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QStringList>

#include <new>

namespace testdocs {

using namespace platform;

constexpr UINT IDR_MAIN = 200;
constexpr UINT IDR_TDOC = 201;
constexpr UINT IDR_OTHER = 202;
constexpr UINT ID_DOC_COMMAND = 40001;  // handled by the document
constexpr UINT ID_VIEW_COMMAND = 40002; // handled by the view
constexpr UINT ID_BOTH_COMMAND = 40003; // handled by view and document: the view wins
constexpr UINT ID_NOBODY_COMMAND = 40004;
constexpr UINT ID_CHECK_COMMAND = 40005;     // checked while the document's flag is on
constexpr UINT ID_NO_MEMORY_COMMAND = 40006; // runs out of memory

class CTestDoc : public CDocument
{
public:
    CTestDoc();
    BOOL OnNewDocument() override { return s_bNewSucceeds ? CDocument::OnNewDocument() : FALSE; }
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void OnDocCommand() { s_log << "doc"; }
    void OnBothCommand() { s_log << "doc-both"; }
    void OnCheckCommand() { m_bFlag = !m_bFlag; }
    void OnNoMemoryCommand()
    {
        s_log << "no-memory";
        throw std::bad_alloc();
    }
    void OnUpdateCheck(CCmdUI *pUI)
    {
        ++s_nCheckUpdates;
        pUI->SetCheck(m_bFlag ? 1 : 0);
    }
    bool m_bFlag = false;

    static inline bool s_bNewSucceeds = true;
    // Saving runs out of memory (else it is refused); so does opening a file that holds "oom".
    static inline bool s_bSaveOutOfMemory = false;
    static inline QStringList s_log;
    static inline int s_nCheckUpdates = 0; // how often the check command's state was asked
};

class CTestView : public CView
{
public:
    CTestView();
    void OnInitialUpdate() override;
    void OnUpdate(CView *pSender, long lHint, CObject *pHint) override;
    void OnViewCommand() { CTestDoc::s_log << "view"; }
    void OnBothCommand() { CTestDoc::s_log << "view-both"; }
    void OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo) override;
    void OnPrint(CDC *pDC, CPrintInfo *pInfo) override;
    int m_nInitialUpdates = 0;
    int m_nUpdates = 0;
    static inline int s_nPages = 3;
    static inline QList<int> s_printed;
};

class CTestListView : public CListView
{
};

class CTestChildFrame : public CMDIChildWnd
{
public:
    BOOL OnCreateClient(CCreateContext *pContext) override;
    CSplitterWnd m_wndSplitter;
};

class CTestMainFrame : public CMDIFrameWnd
{
public:
    int OnCreate() override;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
};

// The single-document program: its one frame (resource IDR_SDI) is the main window.
constexpr UINT IDR_SDI = 300;

class CTestSdiFrame : public CFrameWnd
{
};

class CTestSdiApp : public CWinApp
{
public:
    CTestSdiApp();
    BOOL InitInstance() override;
    void OnFileNewCommand() { OnFileNew(); }
    CDocTemplate *m_pTemplate = nullptr;
};

class CTestApp : public CWinApp
{
public:
    CTestApp();
    // Starts the way the programs do: profile, templates, main frame, no document.
    BOOL InitInstance() override;
    bool DoPromptFileName(QString &path, const QString &title, bool open,
                          const QString &filter) override;
    void OnFileNewCommand() { OnFileNew(); }

    QString m_strPromptAnswer; // empty: the user cancels
    QStringList m_prompts;
    CDocTemplate *m_pTestTemplate = nullptr;
    CDocTemplate *m_pOtherTemplate = nullptr;
};

} // namespace testdocs
