// Interface tests share one Qt application per test process (offscreen, numeric locale "C"),
// and answer modal dialogs from a timer.
#pragma once

#include <QApplication>
#include <QString>

#include <functional>

class QWidget;

namespace testing_support {

QApplication &uiApp();

// Runs action on the next modal window that opens (within timeoutMs), then lets it go on.
void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 60000);

// Lets queued events (deferred closes, timers at 0) run.
void processEvents();

} // namespace testing_support
