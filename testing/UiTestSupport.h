// Interface tests share one Qt application per test process (offscreen, numeric locale "C"),
// and answer modal dialogs from a timer.
#pragma once

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {
class CFrameWnd;
class CWinApp;
class MessageSink;
} // namespace platform

class QAction;
class QKeySequence;
class QMainWindow;
class QWidget;

namespace testing_support {

// The one Qt application, made on the first call; from then on every control placed in a dialog
// is checked against the numbers of the others (checkResourceNumbersAsGiven).
QApplication &uiApp();

// Runs action on the next modal window that opens (within timeoutMs), then lets it go on.
void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 60000);

// What a popup menu showed: its items' texts, where it opened, and the leftmost place at which
// it would fit on its screen.
struct PopupSeen
{
    QStringList items;
    QPoint pos;
    int fitsAt = 0;
};
// Runs open, which shows a popup menu (a context menu, say), and answers the menu: notes what it
// shows, triggers the item whose text is choose (none when empty) and closes it.
PopupSeen answerNextPopup(const std::function<void()> &open, const QString &choose = {});

// On the next print preview that opens: its page count into pages, then the preview is closed
// (pages stays as it was when the preview has no pages widget).
void countNextPreviewPages(int &pages);

// Lets queued events (deferred closes, timers at 0) run.
void processEvents();

// While it lives, every print job lasts long enough for its progress dialog, as a long job does
// for a user: the first page takes longer than the dialog waits before it shows, and each later
// page waits until the dialog is the active window. A job of one page is only slowed.
class ScopedSlowPrint
{
public:
    ScopedSlowPrint();
    ~ScopedSlowPrint();
    ScopedSlowPrint(const ScopedSlowPrint &) = delete;
    ScopedSlowPrint &operator=(const ScopedSlowPrint &) = delete;
    // Whether a progress dialog was the active window during a job since the last call.
    bool TakeProgressShown();

private:
    bool m_bShown = false;
};

// Chooses command id from the window's menu bar as a user does with the mouse: a click on the
// menu's title, then on the item. False when the item is not in a menu of the bar, or the menu
// did not open, or the item is disabled (the menu is then closed again, nothing chosen), or the
// click did not choose it.
bool chooseMenuCommand(QMainWindow &window, unsigned id);

// A test that must watch a whole run of a program end (an exit that crashes would take the test
// program with it) runs again in a child process: this test program, started with an argument
// vector that selects just the current test, with the role in KVQ_CHILD_ROLE and otherwise this
// process's environment (so a ScopedConfigHome's folders reach it).
struct ChildRun
{
    bool normalExit = false; // ended by exit, not by a signal or the time limit
    int exitCode = -1;
    QString output; // standard output and error, for the failure message
};
ChildRun runThisTestInChild(const QString &role, int timeoutMs = 180000);
// The role this process was started for by runThisTestInChild; empty in the parent.
QString childRole();

// A program's whole life as its main() runs it (start-up, event loop, exit), for the child of an
// exit test: once the event loop runs, steps are taken, then the program is left by way: "exit"
// chooses File > Exit from the menu bar with the mouse, "close" closes the main window as its
// close box does. The result is AfxWinMain's (the program's exit code); a failed step fails the
// test and ends the loop with 3.
int runProgramAndLeave(platform::CWinApp &app, const QString &way,
                       const std::function<void()> &steps);

// An exit test in two halves, in one test case:
//     if (testing_support::isExitChild()) { App app; testing_support::leaveAsChild(app, steps);
//                                           return; }
//     testing_support::leaveBothWays([] { the settings expected in the profile });
// The parent runs the test once more in a child for File > Exit and once for the close box, each
// with a profile folder of its own, expects a normal end with exit code 0, then checks. The child
// runs the program (runProgramAndLeave) and expects exit code 0 and no message shown.
bool isExitChild();
void leaveAsChild(platform::CWinApp &app, const std::function<void()> &steps);
void leaveBothWays(const std::function<void()> &check);
// The item of the window's menu bar that the user reaches through these menu and item texts, read
// as shown: without the "&" of the mnemonic and the key after a tab ({"File", "Exit"},
// {"Edit", "Add", "Numeric Section..."}); null when the menus hold no such item.
QAction *menuAction(QMainWindow *window, const QStringList &path);

// Answers the next file dialog (Qt's own) as the user does: once its folder is listed, the path
// is typed into the name field, which has the focus (so the listed file that the dialog chose
// first is no longer taken), and the dialog is accepted.
void answerFileDialog(const QString &path, int timeoutMs = 60000);

// Starts the program as its main() does, reporting to messages, with the command line given:
// InitInstance, the main window resized to mainSize when one is given, the queued events run,
// then the commands' states brought up to date as the idle loop does. True when InitInstance
// succeeded.
bool startProgram(platform::CWinApp &app, platform::MessageSink *messages,
                  const QStringList &arguments = {}, QSize mainSize = {});

// The members every program's interface test fixture holds, in this order: the one Qt
// application (made before any widget), a profile and a folder of the test's own, the messages the
// program shows, and the application object, which Start makes.
template <class App> class ProgramTest : public ::testing::Test
{
protected:
    // Starts the program (startProgram) with the command line given, its main window at
    // m_startSize when that is set; true when start-up succeeded.
    bool Start(const QStringList &arguments = {})
    {
        m_app = std::make_unique<App>();
        return startProgram(*m_app, &m_messages, arguments, m_startSize);
    }
    // Starts it, then shows the main window at size, as the user sees it.
    bool StartShown(QSize size)
    {
        const bool started = Start();
        if (m_app->m_pMainWnd) {
            m_app->m_pMainWnd->resize(size);
            m_app->m_pMainWnd->show();
        }
        processEvents();
        return started;
    }

    QApplication &m_qt = uiApp();
    ScopedConfigHome m_config;
    TempDir m_dir;
    RecordingMessageSink m_messages;
    std::unique_ptr<App> m_app;
    QSize m_startSize;
};

// For a scenario test's fixture (a second base, given how to reach its main frame): the items of
// the frame's menu bar by their shown texts, every command's state brought up to date first.
class FrameMenus
{
public:
    explicit FrameMenus(std::function<platform::CFrameWnd *()> frame) : m_frame(std::move(frame)) {}
    // updatedMenuAction, menuActionEnabled and chooseMenuAction on the frame.
    QAction *Menu(const QStringList &path) const;
    bool Enabled(const QStringList &path) const;
    bool Choose(const QStringList &path) const;

private:
    std::function<platform::CFrameWnd *()> m_frame;
};

// The same for menus walked as the user opens them, by their texts as set.
class OpenedMenus
{
public:
    explicit OpenedMenus(std::function<QMainWindow *()> window) : m_window(std::move(window)) {}
    // menuItemThroughMenus and chooseThroughMenus on the window.
    QAction *MenuItem(const QStringList &path) const;
    void Choose(const QStringList &path) const;

private:
    std::function<QMainWindow *()> m_window;
};

// Runs the program's event loop and, once it runs, File > Exit chosen through the menus
// (chooseThroughMenus with exitPath); a run that has not ended 20 seconds later fails the test
// and is ended. Returns the run's result.
int runUntilExitChosen(platform::CWinApp &app, const QStringList &exitPath);

// Runs the program's event loop with item (File > Exit) triggered once it runs; the loop is ended
// with 99 when it has not ended 10 seconds later. Returns the run's result; a missing or disabled
// item fails the test and gives -1, nothing run.
int runTriggering(platform::CWinApp &app, QAction *item);

// The item of the window's menu bar at the path of texts exactly as set (a menu, maybe a
// submenu, the item), found as the user finds it: each menu on the way is opened, which asks
// every command's state. Null, and a failed test, when there is no such item.
QAction *menuItemThroughMenus(QMainWindow *window, const QStringList &path);
// Chooses that item; it must be enabled, as the user could not choose it otherwise.
void chooseThroughMenus(QMainWindow *window, const QStringList &path);

// The item of the frame's menu bar at the path of shown texts (menuAction) with every
// command's state brought up to date first; null, and a failed test, when there is none.
QAction *updatedMenuAction(platform::CFrameWnd *frame, const QStringList &path);
// Whether that item is there and enabled.
bool menuActionEnabled(platform::CFrameWnd *frame, const QStringList &path);
// Chooses that item; false when it is missing or disabled.
bool chooseMenuAction(platform::CFrameWnd *frame, const QStringList &path);

// The texts of the menu bar's menus, in order, as set (with their "&").
QStringList menuTitles(QMainWindow &window);

// What the clipboard holds.
struct ClipboardState
{
    QString text;
    QImage image;
};
ClipboardState clipboardState();
// The key pressed in control (given the focus as a click gives it), then command id (Edit >
// Copy) chosen from the window's menu bar, each with "before" on the clipboard: expects the
// control to have the focus, and the same text and image on the clipboard both times. Returns
// what the key copied.
ClipboardState expectKeyCopiesAsTheMenu(QMainWindow &window, QWidget &control,
                                        const QKeySequence &key, unsigned id);

// A label of an About box: its control id, its text, its Arial font's pixel size and weight.
struct AboutLabel
{
    int id;
    const char *text;
    int pixelSize;
    bool bold;
};
// Each label, found in the box by its id, shows its text in its font.
void expectAboutLabels(QWidget *box, std::span<const AboutLabel> labels);

// With no desktop handler for links, the user chooses the home page (homePageId) and Help >
// Help Topics: the program says it could not open the page at homePageUrl, then the help file.
void expectLinksWithoutAHandlerSaySo(platform::CWinApp &app, QMainWindow &window,
                                     const RecordingMessageSink &messages, unsigned homePageId,
                                     const std::string &homePageUrl);

// The NUL-ended arguments a started stub program writes to path, waited for up to ten seconds;
// empty when the file did not come.
QList<QByteArray> waitForArguments(const QString &path);

} // namespace testing_support
