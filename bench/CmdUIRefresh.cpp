// Measures what keeping command states right costs with ten document windows open: one full
// refresh of every command (what a clock-driven poll pays at each tick), and how many refreshes
// an idle program makes over two seconds.
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace platform;

namespace {

constexpr UINT IDR_MAIN = 128;
constexpr UINT IDR_DOC = 129;
constexpr UINT kFirstCommand = 32771;
constexpr int kCommands = 40; // about what the programs' menus and toolbars hold
constexpr int kWindows = 10;

long g_updates = 0; // state questions answered

class CBenchDoc : public CDocument
{
public:
    CBenchDoc()
    {
        for (int i = 0; i < kCommands / 2; ++i) {
            OnCommand(kFirstCommand + static_cast<UINT>(i), &CBenchDoc::OnNothing);
            OnUpdateCommandUI(kFirstCommand + static_cast<UINT>(i), &CBenchDoc::OnUpdate);
        }
    }
    void OnNothing() {}
    void OnUpdate(CCmdUI *pUI)
    {
        ++g_updates;
        pUI->Enable(!GetTitle().isEmpty());
    }
};

class CBenchView : public CView
{
public:
    CBenchView()
    {
        for (int i = kCommands / 2; i < kCommands; ++i) {
            OnCommand(kFirstCommand + static_cast<UINT>(i), &CBenchView::OnNothing);
            OnUpdateCommandUI(kFirstCommand + static_cast<UINT>(i), &CBenchView::OnUpdateCheck);
        }
    }
    void OnNothing() {}
    void OnUpdateCheck(CCmdUI *pUI)
    {
        ++g_updates;
        pUI->SetCheck(hasFocus() ? 1 : 0);
    }
};

class CBenchChild : public CMDIChildWnd
{
};

class CBenchMain : public CMDIFrameWnd
{
public:
    int OnCreate() override
    {
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
        if (!m_bar.CreateEx(this) || !m_bar.LoadToolBar(IDR_MAIN))
            return -1;
        return m_status.Create(this) && m_status.SetIndicators(indicators, 3) ? 0 : -1;
    }
    CToolBar m_bar;
    CStatusBar m_status;
};

class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp("Refresh Bench")
    {
        SetString(IDR_MAIN, "Refresh Bench");
        SetString(IDR_DOC, "\nBench\nBench\nBench Files (*.bench)\n.bench\nBench.Document\nBench");
        std::vector<MenuItemDef> items;
        ToolBarDef bar;
        for (int i = 0; i < kCommands; ++i) {
            const UINT id = kFirstCommand + static_cast<UINT>(i);
            items.push_back({QString("Command &%1").arg(i), id, {}});
            if (i < 12)
                bar.push_back(id);
        }
        SetMenu(IDR_MAIN, {{"&File", 0, {{"E&xit", ID_APP_EXIT, {}}}}});
        SetMenu(IDR_DOC, {{"&File", 0, {{"&Close", ID_FILE_CLOSE, {}}}},
                          {"&Edit", 0, items},
                          {"&Window", 0, {{"&Cascade", ID_WINDOW_CASCADE, {}}}}});
        SetToolBar(IDR_MAIN, bar);
    }
    BOOL InitInstance() override
    {
        m_pTemplate = new CMultiDocTemplate(IDR_DOC, RUNTIME_CLASS(CBenchDoc),
                                            RUNTIME_CLASS(CBenchChild), RUNTIME_CLASS(CBenchView));
        AddDocTemplate(m_pTemplate);
        auto *frame = new CBenchMain;
        if (!frame->LoadFrame(IDR_MAIN)) {
            delete frame;
            return FALSE;
        }
        m_pMainWnd = frame;
        frame->resize(1024, 768);
        frame->ShowWindow(SW_SHOWNORMAL);
        return TRUE;
    }
    CDocTemplate *m_pTemplate = nullptr;
};

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    CBenchApp app;
    if (!app.InitInstance())
        return 1;
    for (int i = 0; i < kWindows; ++i)
        if (!app.m_pTemplate->OpenDocumentFile(QString()))
            return 1;
    auto *main = static_cast<CMDIFrameWnd *>(app.m_pMainWnd);
    idle(200);

    constexpr int kRounds = 2000;
    g_updates = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRounds; ++i)
        main->UpdateCmdUI();
    const double perRefreshUs = static_cast<double>(clock.nsecsElapsed()) / kRounds / 1000.0;
    const long questionsPerRefresh = g_updates / kRounds;

    g_updates = 0;
    clock.restart();
    idle(2000);
    const long idleQuestions = g_updates;
    const double idleMs = static_cast<double>(clock.elapsed());

    std::printf("windows open: %d, commands with state handlers: %d (%ld asked per refresh)\n",
                kWindows, kCommands, questionsPerRefresh);
    std::printf("one refresh of every command: %.1f us\n", perRefreshUs);
    std::printf("a 250 ms poll would spend: %.3f%% of one core while idle\n",
                perRefreshUs / 2500.0);
    std::printf("state questions asked while idle for %.0f ms: %ld\n", idleMs, idleQuestions);
    return 0;
}
