// Shared support of the interface tests.
#include "testing/UiTestSupport.h"

#include "testing/ResourceNumbers.h"
#include "testing/TestSupport.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <memory>
#include <utility>

namespace testing_support {

QApplication &uiApp()
{
    // argc and argv are static because QApplication keeps references to both for its whole life;
    // app is made only on the first call, so every later call returns the same object and skips
    // this block.
    static int argc = 1;
    static char name[] = "kvq-ui-test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics are gone by the time static destructors would run it.
    static QApplication *app = nullptr;
    if (!app) {
        app = new QApplication(argc, argv);
        // The QApplication constructor sets the C locale from the environment, so LC_NUMERIC is
        // put back to "C" after it, not before, and numbers keep "." as their decimal point
        // whatever the test machine's language.
        std::setlocale(LC_NUMERIC, "C");
        checkResourceNumbersAsGiven();
    }
    return *app;
}

void onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    // The timer has no parent: deleteLater in either end branch is what frees it, and since it is
    // also the lambda's context, the lambda and its captures go with it.
    auto *timer = new QTimer;
    // The lambda is copied and not mutable, so the tick count lives behind a shared pointer. It
    // counts 10 ms ticks, not wall time: with timeoutMs 60000 the search ends on the 6001st tick
    // (60010 > 60000).
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, elapsed, timeoutMs] {
        *elapsed += 10;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, because an action that pumps events (processEvents)
            // would otherwise let the timer fire again and run the action a second time on the
            // same window.
            timer->stop();
            timer->deleteLater();
            action(modal);
            // An action that failed part-way must not leave the dialog open: the test would
            // wait in its event loop for ever.
            if (QApplication::activeModalWidget() == modal) {
                ADD_FAILURE() << "the modal window was still open after the test's action";
                // A QDialog is rejected so that its exec() returns; any other modal window is
                // closed.
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void countNextPreviewPages(int &pages)
{
    // pages is captured by reference, so the caller's variable must outlive the preview. The modal
    // is cast to QDialog unchecked, so the next modal must be the preview dialog.
    onNextModal([&pages](QWidget *modal) {
        processEvents();
        if (auto *preview = modal->findChild<QPrintPreviewWidget *>()) {
            // updatePreview makes the pages now, so pageCount is current rather than whatever the
            // last paint left.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        static_cast<QDialog *>(modal)->reject();
    });
}

void processEvents()
{
    // Three rounds of up to 20 ms each, so that events queued while one round runs (a deleteLater,
    // a zero timer) still run in a later round.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

ScopedSlowPrint::ScopedSlowPrint()
{
    // The hook captures this, so the destructor must clear it before the object goes. Page 1 only
    // sleeps; each later page waits up to 10 s for a progress dialog to become the active window
    // and sets m_bShown only if one does.
    platform::SetPrintPageHookForTests([this](int page) {
        if (page == 1) {
            // Past the 500 ms after which a job's progress dialog shows.
            QThread::msleep(700);
            return;
        }
        if (QTest::qWaitFor(
                [] { return qobject_cast<QProgressDialog *>(QApplication::activeWindow()); },
                10000))
            m_bShown = true;
    });
}

ScopedSlowPrint::~ScopedSlowPrint()
{
    platform::SetPrintPageHookForTests({});
}

bool ScopedSlowPrint::TakeProgressShown()
{
    // Returns the flag and clears it, so each call reports only the jobs since the previous one.
    return std::exchange(m_bShown, false);
}

namespace {
// Depth-first search through submenus for the action whose object name equals id; the first match
// in menu order wins.
QAction *findCommand(const QList<QAction *> &actions, const QString &id)
{
    for (QAction *action : actions) {
        if (action->objectName() == id)
            return action;
        if (QMenu *popup = action->menu())
            if (QAction *found = findCommand(popup->actions(), id))
                return found;
    }
    return nullptr;
}
} // namespace

bool chooseMenuCommand(QMainWindow &window, unsigned id)
{
    QMenuBar *bar = window.menuBar();
    for (QAction *title : bar->actions()) {
        QMenu *popup = title->menu();
        QAction *item = popup ? findCommand(popup->actions(), QString::number(id)) : nullptr;
        // findCommand also finds items in submenus, but only an item directly in this title's
        // popup can be clicked there, so a deeper match moves on to the next title.
        if (!item || !popup->actions().contains(item))
            continue;
        // The title is clicked at its centre; the popup must then be the active popup, or the menu
        // did not open.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        processEvents();
        if (QApplication::activePopupWidget() != popup)
            return false;
        if (!item->isEnabled()) {
            // A click on a disabled item does nothing and leaves the menu open: the user
            // closes it.
            popup->close();
            processEvents();
            return false;
        }
        // A menu takes a click only from a mouse that moved since it opened, as a hand's does.
        const QPoint target = popup->actionGeometry(item).center();
        // Nine moves, from 8 px right of the item to its centre, so the popup sees the mouse move
        // after it opened.
        for (int step = 8; step >= 0; --step)
            QTest::mouseMove(popup, target + QPoint(step, 0));
        bool chosen = false;
        // The click dispatches synchronously, so triggered has fired, if at all, before the
        // connection is dropped.
        const auto connection =
            QObject::connect(item, &QAction::triggered, item, [&chosen] { chosen = true; });
        QTest::mouseClick(popup, Qt::LeftButton, {}, target);
        QObject::disconnect(connection);
        return chosen;
    }
    return false;
}

ChildRun runThisTestInChild(const QString &role, int timeoutMs)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    ChildRun run;
    // With no current test the default ChildRun comes back: normalExit false, exitCode -1.
    if (!test)
        return run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KVQ_CHILD_ROLE", role);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable, filtered to "Suite.Name". Starting and finishing each get
    // their own timeoutMs.
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!child.waitForStarted(timeoutMs))
        return run;
    if (!child.waitForFinished(timeoutMs)) {
        // On time-out the child is killed and given up to 5 s to go; normalExit stays false, and
        // the output carries a note of the kill.
        child.kill();
        child.waitForFinished(5000);
        run.output = QString::fromLocal8Bit(child.readAll()) + "\n(killed after the time limit)";
        return run;
    }
    run.normalExit = child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

QString childRole()
{
    return qEnvironmentVariable("KVQ_CHILD_ROLE");
}

int runProgramAndLeave(platform::CWinApp &app, const QString &way,
                       const std::function<void()> &steps)
{
    // The zero-time shot runs once AfxWinMain's event loop runs. It captures app, way and steps by
    // reference, and they live until AfxWinMain returns. fail ends the loop with 3.
    QTimer::singleShot(0, [&] {
        const auto fail = [](const char *why) {
            ADD_FAILURE() << why;
            QCoreApplication::exit(3);
        };
        if (!app.m_pMainWnd)
            return fail("the program did not start");
        steps();
        if (::testing::Test::HasFailure())
            return fail("a step failed");
        if (!app.m_pMainWnd)
            return fail("the main window went during the steps");
        // way is also the child role, so it can only be "exit" or "close"; anything else fails.
        if (way == "exit") {
            if (!chooseMenuCommand(*app.m_pMainWnd, platform::ID_APP_EXIT))
                fail("File > Exit could not be chosen");
        } else if (way == "close") {
            app.m_pMainWnd->close();
        } else {
            fail("no such way out");
        }
    });
    static char name[] = "kvq-program";
    static char *argv[] = {name, nullptr};
    return platform::CWinApp::AfxWinMain(1, argv, app);
}
void answerFileDialog(const QString &path, int timeoutMs)
{
    onNextModal(
        [path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            // An ASSERT here leaves only this lambda. The dialog stays open, and onNextModal then
            // reports it and rejects it.
            ASSERT_NE(dialog, nullptr) << "a file dialog was expected";
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // The folder is listed by a thread of the dialog; the user sees it before typing.
            QElapsedTimer shown;
            shown.start();
            // About 300 ms of events lets the dialog's own listing thread report before the name
            // is typed.
            while (shown.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            dialog->activateWindow();
            name->setFocus();
            processEvents();
            // The whole field is selected and replaced, so the name the dialog filled in first is
            // not kept.
            name->selectAll();
            name->setText(path);
            processEvents();
            static_cast<QDialog *>(dialog)->accept();
        },
        timeoutMs);
}

namespace {

QString shownText(const QAction *action)
{
    QString text = action->text();
    if (const qsizetype tab = text.indexOf('\t'); tab >= 0)
        text.truncate(tab);
    // "&&" shows one "&"; a single "&" only marks the mnemonic.
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

} // namespace

bool isExitChild()
{
    return !childRole().isEmpty();
}

void leaveAsChild(platform::CWinApp &app, const std::function<void()> &steps)
{
    // Outlives the application object, which may still report while it goes.
    static RecordingMessageSink messages;
    app.SetMessageSink(&messages);
    // The role this child was started with is the way out: "exit" or "close".
    EXPECT_EQ(runProgramAndLeave(app, childRole(), steps), 0);
    EXPECT_TRUE(messages.entries.empty());
}

void leaveBothWays(const std::function<void()> &check)
{
    for (const char *way : {"exit", "close"}) {
        SCOPED_TRACE(way);
        // Each way gets a fresh profile, which the child inherits through the environment. check
        // runs while that profile is still in scope.
        ScopedConfigHome config;
        const ChildRun run = runThisTestInChild(way);
        EXPECT_TRUE(run.normalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        check();
    }
}

QAction *menuAction(QMainWindow *window, const QStringList &path)
{
    if (!window || path.isEmpty())
        return nullptr;
    QList<QAction *> items = window->menuBar()->actions();
    for (int depth = 0; depth < path.size(); ++depth) {
        QAction *found = nullptr;
        for (QAction *item : items)
            if (!item->isSeparator() && shownText(item) == path[depth]) {
                found = item;
                break;
            }
        if (!found)
            return nullptr;
        if (depth == path.size() - 1)
            return found;
        if (!found->menu())
            return nullptr;
        items = found->menu()->actions();
    }
    return nullptr;
}

bool startProgram(platform::CWinApp &app, platform::MessageSink *messages,
                  const QStringList &arguments, QSize mainSize)
{
    app.SetMessageSink(messages);
    app.SetCommandLine(arguments);
    const bool started = app.InitInstance() != platform::FALSE;
    // The window is resized before events run, so its first layout happens at that size;
    // UpdateCmdUI then sets the commands' states as the idle loop would.
    if (app.m_pMainWnd && mainSize.isValid())
        app.m_pMainWnd->resize(mainSize);
    processEvents();
    if (app.m_pMainWnd)
        app.m_pMainWnd->UpdateCmdUI();
    return started;
}

int runUntilExitChosen(platform::CWinApp &app, const QStringList &exitPath)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "File > Exit did not end the program's run";
        QApplication::quit();
    });
    guard.start(20000);
    // The window is the shot's context, so the choice is dropped if the window is gone before the
    // loop runs; exitPath is copied because the call outlives this frame's use of it.
    QTimer::singleShot(0, app.m_pMainWnd,
                       [&app, exitPath] { chooseThroughMenus(app.m_pMainWnd, exitPath); });
    const int run = app.Run();
    guard.stop();
    return run;
}

int runTriggering(platform::CWinApp &app, QAction *item)
{
    if (!item || !item->isEnabled()) {
        ADD_FAILURE() << "the menu item is missing or disabled";
        return -1;
    }
    QTimer::singleShot(0, item, &QAction::trigger);
    // A run the item does not end stops after ten seconds with 99; the guard goes with the run.
    QTimer guard;
    guard.setSingleShot(true);
    // The guard is a local and is stopped after Run, so it can only end this run.
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(99); });
    guard.start(10000);
    const int run = app.Run();
    guard.stop();
    return run;
}

QAction *menuItemThroughMenus(QMainWindow *window, const QStringList &path)
{
    QList<QAction *> items = window->menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &text : path) {
        found = nullptr;
        // Matches the text exactly as set, "&" included, and the last match at a level wins,
        // unlike menuAction.
        for (QAction *item : items)
            if (item->text() == text)
                found = item;
        if (!found)
            break;
        if (QMenu *menu = found->menu()) {
            // Emitting aboutToShow lets the menu's update handlers set each item's state, as
            // opening the menu would.
            emit menu->aboutToShow();
            items = menu->actions();
        }
    }
    if (!found)
        ADD_FAILURE() << "no menu item " << path.join(" > ").toStdString();
    return found;
}

void chooseThroughMenus(QMainWindow *window, const QStringList &path)
{
    QAction *item = menuItemThroughMenus(window, path);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << path.join(" > ").toStdString();
    item->trigger();
    processEvents();
}

QAction *updatedMenuAction(platform::CFrameWnd *frame, const QStringList &path)
{
    frame->UpdateCmdUI();
    QAction *action = menuAction(frame, path);
    EXPECT_NE(action, nullptr) << path.join(" > ").toStdString();
    return action;
}

bool menuActionEnabled(platform::CFrameWnd *frame, const QStringList &path)
{
    QAction *action = updatedMenuAction(frame, path);
    return action && action->isEnabled();
}

bool chooseMenuAction(platform::CFrameWnd *frame, const QStringList &path)
{
    QAction *action = updatedMenuAction(frame, path);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    processEvents();
    return true;
}

QAction *FrameMenus::Menu(const QStringList &path) const
{
    // The frame is asked for on each call, so a fixture can hand over a frame that is made after
    // the FrameMenus.
    return updatedMenuAction(m_frame(), path);
}

bool FrameMenus::Enabled(const QStringList &path) const
{
    return menuActionEnabled(m_frame(), path);
}

bool FrameMenus::Choose(const QStringList &path) const
{
    return chooseMenuAction(m_frame(), path);
}

QAction *OpenedMenus::MenuItem(const QStringList &path) const
{
    return menuItemThroughMenus(m_window(), path);
}

void OpenedMenus::Choose(const QStringList &path) const
{
    chooseThroughMenus(m_window(), path);
}

QStringList menuTitles(QMainWindow &window)
{
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles << action->text();
    return titles;
}

ClipboardState clipboardState()
{
    return {QGuiApplication::clipboard()->text(), QGuiApplication::clipboard()->image()};
}

ClipboardState expectKeyCopiesAsTheMenu(QMainWindow &window, QWidget &control,
                                        const QKeySequence &key, unsigned id)
{
    control.setFocus(Qt::MouseFocusReason);
    processEvents();
    EXPECT_TRUE(control.hasFocus());
    // "before" is put back ahead of each copy, so a way that copies nothing leaves "before" and
    // shows up as a difference from the other way.
    QGuiApplication::clipboard()->setText("before");
    QTest::keySequence(&control, key);
    processEvents();
    const ClipboardState byKey = clipboardState();
    QGuiApplication::clipboard()->setText("before");
    chooseMenuCommand(window, id);
    processEvents();
    const ClipboardState byMenu = clipboardState();
    // The texts are compared as std::string so a failure prints them readably.
    EXPECT_EQ(byKey.text.toStdString(), byMenu.text.toStdString());
    EXPECT_EQ(byKey.image, byMenu.image);
    return byKey;
}

void expectAboutLabels(QWidget *box, std::span<const AboutLabel> labels)
{
    for (const AboutLabel &l : labels) {
        auto *label = box->findChild<QLabel *>(QString::number(l.id));
        // A missing label ends the check there; the labels after it are not looked at.
        ASSERT_NE(label, nullptr) << l.text;
        EXPECT_EQ(label->text(), l.text);
        EXPECT_EQ(label->font().family(), "Arial") << l.text;
        EXPECT_EQ(label->font().pixelSize(), l.pixelSize) << l.text;
        EXPECT_EQ(label->font().bold(), l.bold) << l.text;
    }
}

void expectLinksWithoutAHandlerSaySo(platform::CWinApp &app, QMainWindow &window,
                                     const RecordingMessageSink &messages, unsigned homePageId,
                                     const std::string &homePageUrl)
{
    // A handler that refuses every link makes both commands fail to open; the handler is reset
    // afterwards so that later tests are unaffected.
    platform::AfxSetShellOpenHandler([](const QUrl &) { return false; });
    EXPECT_TRUE(chooseMenuCommand(window, homePageId));
    processEvents();
    EXPECT_TRUE(chooseMenuCommand(window, platform::ID_HELP_FINDER));
    processEvents();
    platform::AfxSetShellOpenHandler({});
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Could not open " + homePageUrl + ".",
                                        "Could not open the help file " +
                                            app.m_pszHelpFilePath.toStdString() + "."}));
}

QList<QByteArray> waitForArguments(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms for up to 10 s; if the file is still missing, open fails and the result is
    // empty.
    while (!QFile::exists(path) && clock.elapsed() < 10000)
        QThread::msleep(10);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The last NUL is dropped so split gives no trailing empty element: "a\0b\0" becomes "a\0b",
    // then {"a", "b"}.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes.split('\0');
}

PopupSeen answerNextPopup(const std::function<void()> &open, const QString &choose)
{
    PopupSeen seen;
    QTimer poll;
    // open is expected to show the menu in its own loop, during which this 10 ms poll finds it.
    // fitsAt is the screen's right edge + 1 − the menu's width: on a screen ending at x 1919, a
    // menu 200 px wide fits from 1720.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        seen.pos = menu->pos();
        seen.fitsAt = menu->screen()->geometry().right() + 1 - menu->width();
        for (QAction *action : menu->actions())
            seen.items << action->text();
        // Every item whose text equals choose is triggered, not only the first; the menu is closed
        // either way.
        for (QAction *action : menu->actions())
            if (!choose.isEmpty() && action->text() == choose)
                action->trigger();
        menu->close();
    });
    poll.start(10);
    open();
    processEvents();
    return seen;
}

} // namespace testing_support
