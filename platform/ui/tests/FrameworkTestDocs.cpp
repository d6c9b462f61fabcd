// The framework's test program.
#include "platform/ui/tests/FrameworkTestDocs.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CDocTemplate.h"

#include <QFile>

namespace testdocs {

// Handlers are registered by command id; ID_CHECK_COMMAND has both a command handler and an update
// handler, which reports the flag that the command toggles.
CTestDoc::CTestDoc()
{
    OnCommand(ID_DOC_COMMAND, &CTestDoc::OnDocCommand);
    OnCommand(ID_BOTH_COMMAND, &CTestDoc::OnBothCommand);
    OnCommand(ID_CHECK_COMMAND, &CTestDoc::OnCheckCommand);
    OnUpdateCommandUI(ID_CHECK_COMMAND, &CTestDoc::OnUpdateCheck);
    OnCommand(ID_NO_MEMORY_COMMAND, &CTestDoc::OnNoMemoryCommand);
}

BOOL CTestDoc::OnOpenDocument(const QString &path)
{
    // An unreadable path is refused before anything is read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    const QByteArray bytes = file.readAll();
    // The whole file is compared, so "oom" or "bad" followed by a newline is accepted; the
    // contents are not kept.
    if (bytes == "oom")
        throw std::bad_alloc();
    return bytes == "bad" ? FALSE : TRUE;
}

BOOL CTestDoc::OnSaveDocument(const QString &)
{
    // Saving never succeeds: it either throws or refuses, and the path is ignored. The log entry
    // is written before the throw, so tests see the attempt either way.
    if (s_bSaveOutOfMemory) {
        s_log << "save-no-memory";
        throw std::bad_alloc();
    }
    s_log << "save-refused";
    return FALSE;
}

CTestView::CTestView()
{
    OnCommand(ID_VIEW_COMMAND, &CTestView::OnViewCommand);
    OnCommand(ID_BOTH_COMMAND, &CTestView::OnBothCommand);
    EnableStandardPrinting();
}

void CTestView::OnInitialUpdate()
{
    // Counts the call, then keeps the base behaviour.
    ++m_nInitialUpdates;
    CView::OnInitialUpdate();
}

void CTestView::OnUpdate(CView *pSender, long lHint, CObject *pHint)
{
    ++m_nUpdates;
    CView::OnUpdate(pSender, lHint, pHint);
}

void CTestView::OnBeginPrinting(CDC *, CPrintInfo *pInfo)
{
    // The page count comes from the static s_nPages, shared by every view.
    pInfo->SetMaxPage(s_nPages);
}

void CTestView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    // Each page number is recorded in printing order before the page's text is drawn.
    s_printed << pInfo->m_nCurPage;
    pDC->TextOut(100, 100, QString("Page %1").arg(pInfo->m_nCurPage));
}

BOOL CTestChildFrame::OnCreateClient(CCreateContext *pContext)
{
    // One row, two columns: the test view on the left at 250 wide and the list view on the right.
    // && stops at the first failing step, so later panes are not made.
    return m_wndSplitter.CreateStatic(this, 1, 2) &&
                   m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTestView), QSize(250, 100),
                                            pContext) &&
                   m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTestListView), QSize(100, 100),
                                            pContext)
               ? TRUE
               : FALSE;
}

int CTestMainFrame::OnCreate()
{
    // -1 stops the frame's creation and 0 lets it go on; 4 is the number of indicators in the
    // array.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL};
    if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDR_MAIN))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    return 0;
}

CTestSdiApp::CTestSdiApp() : CWinApp("Sdi Test")
{
    // The document string's fields are separated by newlines, and some are left empty.
    SetString(IDR_SDI, "Sdi Test\n\nSdi\n\n\nSdi.Document\nSdi Document");
    SetMenu(IDR_SDI, {{"&File", 0, {{"&New", ID_FILE_NEW}, {"E&xit", ID_APP_EXIT}}}});
    OnCommand(ID_FILE_NEW, &CTestSdiApp::OnFileNewCommand);
}

BOOL CTestSdiApp::InitInstance()
{
    SetRegistryKey("KVQ");
    // 0 here, against 4 in CTestApp, whose menu carries a Recent File slot.
    LoadStdProfileSettings(0);
    m_pTemplate = new CSingleDocTemplate(IDR_SDI, RUNTIME_CLASS(CTestDoc),
                                         RUNTIME_CLASS(CTestSdiFrame), RUNTIME_CLASS(CTestView));
    AddDocTemplate(m_pTemplate);
    // The command line is always processed, so the program starts with an empty document.
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info))
        return FALSE;
    // m_pMainWnd is used without a check: it relies on the shell command having made the frame.
    m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

CTestApp::CTestApp() : CWinApp("Framework Test")
{
    SetString(IDR_MAIN, "Framework Test");
    SetString(IDR_TDOC, "\nTdoc\nTdoc\nTest Files (*.tdoc)\n.tdoc\nTdoc.Document\nTdoc Document");
    SetString(IDR_OTHER,
              "\nOther\nOther\nOther Files (*.other)\n.other;.oth\nOther.Document\nOther Document");
    SetString(ID_DOC_COMMAND, "Runs the document's command\nDoc");
    SetString(ID_NOBODY_COMMAND, "Nobody runs this\nNobody");
    const MenuItemDef sep;
    SetMenu(IDR_MAIN,
            {{"&File",
              0,
              {{"&Open...\tCtrl+O", ID_FILE_OPEN},
               sep,
               {"Recent File", ID_FILE_MRU_FILE1},
               sep,
               {"E&xit", ID_APP_EXIT}}},
             {"&View", 0, {{"&Toolbar", ID_VIEW_TOOLBAR}, {"&Status Bar", ID_VIEW_STATUS_BAR}}}});
    SetMenu(IDR_TDOC, {{"&File",
                        0,
                        {{"&Open...\tCtrl+O", ID_FILE_OPEN},
                         {"&Close", ID_FILE_CLOSE},
                         {"Save &As...", ID_FILE_SAVE_AS},
                         sep,
                         {"Recent File", ID_FILE_MRU_FILE1}}},
                       {"&Edit",
                        0,
                        {{"&Doc", ID_DOC_COMMAND},
                         {"&View", ID_VIEW_COMMAND},
                         {"&Both", ID_BOTH_COMMAND},
                         {"&Nobody", ID_NOBODY_COMMAND},
                         {"&Check", ID_CHECK_COMMAND}}},
                       {"&Window",
                        0,
                        {{"&New Window", ID_WINDOW_NEW},
                         {"&Cascade", ID_WINDOW_CASCADE},
                         {"", ID_MENU_WINDOW_LIST}}}});
    // Ctrl+D goes to a command that no class handles.
    SetAccelerators(IDR_MAIN, {{QKeySequence("Ctrl+O"), ID_FILE_OPEN},
                               {QKeySequence("Ctrl+D"), ID_NOBODY_COMMAND}});
    SetToolBar(IDR_MAIN, {ID_FILE_OPEN, ID_FILE_CLOSE, 0, ID_DOC_COMMAND, ID_NOBODY_COMMAND});
    OnCommand(ID_FILE_NEW, &CTestApp::OnFileNewCommand);
}

BOOL CTestApp::InitInstance()
{
    SetRegistryKey("KVQ");
    LoadStdProfileSettings(4);
    m_pTestTemplate =
        new CMultiDocTemplate(IDR_TDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                              RUNTIME_CLASS(CTestView));
    AddDocTemplate(m_pTestTemplate);
    m_pOtherTemplate =
        new CMultiDocTemplate(IDR_OTHER, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                              RUNTIME_CLASS(CTestView));
    AddDocTemplate(m_pOtherTemplate);
    auto *frame = new CTestMainFrame;
    if (!frame->LoadFrame(IDR_MAIN)) {
        // The frame is deleted on failure because it is not yet held in m_pMainWnd; on success it
        // is stored there.
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool CTestApp::DoPromptFileName(QString &path, const QString &title, bool, const QString &filter)
{
    // Every prompt is recorded as title|filter, cancelled ones too; an empty answer returns false
    // and leaves path untouched.
    m_prompts << title + "|" + filter;
    if (m_strPromptAnswer.isEmpty())
        return false;
    path = m_strPromptAnswer;
    return true;
}

} // namespace testdocs
