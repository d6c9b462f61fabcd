// Interface tests share one Qt application per test process (offscreen, numeric locale "C"),
// and answer modal dialogs from a timer.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QWidget;

namespace testing_support {

QApplication &uiApp();

// Runs action on the next modal window that opens (within timeoutMs), then lets it go on.
void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 60000);

// Lets queued events (deferred closes, timers at 0) run.
void processEvents();

// The item of the window's menu bar that the user reaches through these menu and item texts, read
// as shown: without the "&" of the mnemonic and the key after a tab ({"File", "Exit"},
// {"Edit", "Add", "Numeric Section..."}); null when the menus hold no such item.
QAction *menuAction(QMainWindow *window, const QStringList &path);

// Answers the next file dialog (Qt's own) as the user does: once its folder is listed, the path
// is typed into the name field, which has the focus (so the listed file that the dialog chose
// first is no longer taken), and the dialog is accepted.
void answerFileDialog(const QString &path, int timeoutMs = 60000);

} // namespace testing_support
