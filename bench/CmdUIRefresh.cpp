// Measures what keeping command states right costs with ten document windows open: one full
// refresh of every command (what a clock-driven poll pays at each tick) against the floor of the
// same number of state questions answered by a direct call each and its answer set on the
// command's menu and toolbar action (blocks of refreshes in turn, the ratio block by block), and
// how many refreshes an idle program makes over two seconds.
#include "bench/PairedRuns.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

    // The floor's questions: one direct call each, its answer set on the actions of the command.
    const QList<QAction *> actions = main->findChildren<QAction *>();
    bool (*volatile answer)(int) = [](int i) { return i % 3 != 0; };

    constexpr int kRounds = 200, kBlocks = 21;
    std::vector<double> refreshes, ratios;
    long questionsPerRefresh = 0;
    QElapsedTimer clock;
    for (int block = 0; block < kBlocks; ++block) {
        double refresh = 0, floor = 0;
        for (int side = 0; side < 2; ++side) {
            // The refresh first in the even blocks, the floor first in the odd ones.
            const bool floorNow = (side == 1) == (block % 2 == 0);
            clock.start();
            if (floorNow) {
                for (int i = 0; i < kRounds; ++i)
                    for (long q = 0; q < std::max<long>(questionsPerRefresh, 1); ++q) {
                        QAction *a = actions[q % actions.size()];
                        a->setEnabled(answer(int(q)) || a->isEnabled());
                    }
                floor = double(clock.nsecsElapsed()) / kRounds / 1000.0;
            } else {
                g_updates = 0;
                for (int i = 0; i < kRounds; ++i)
                    main->UpdateCmdUI();
                refresh = double(clock.nsecsElapsed()) / kRounds / 1000.0;
                questionsPerRefresh = g_updates / kRounds;
            }
        }
        if (block > 0) { // the first floor ran before the refresh had counted its questions
            refreshes.push_back(refresh);
            ratios.push_back(refresh / floor);
        }
    }
    const double perRefreshUs = paired_runs::median(refreshes);

    g_updates = 0;
    clock.restart();
    idle(2000);
    const long idleQuestions = g_updates;
    const double idleMs = static_cast<double>(clock.elapsed());

    std::printf("windows open: %d, commands with state handlers: %d (%ld asked per refresh)\n",
                kWindows, kCommands, questionsPerRefresh);
    std::printf("one refresh of every command: %.1f us; refresh / floor: %s\n", perRefreshUs,
                paired_runs::ratioSpread(ratios).c_str());
    std::printf("a 250 ms poll would spend: %.3f%% of one core while idle\n",
                perRefreshUs / 2500.0);
    std::printf("state questions asked while idle for %.0f ms: %ld\n", idleMs, idleQuestions);
    return 0;
}
