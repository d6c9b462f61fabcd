// Shared support of the interface tests.
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <memory>

namespace testing_support {

QApplication &uiApp()
{
    static int argc = 1;
    static char name[] = "kvq-ui-test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics are gone by the time static destructors would run it.
    static QApplication *app = nullptr;
    if (!app) {
        app = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
    }
    return *app;
}

void onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, elapsed, timeoutMs] {
        *elapsed += 10;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            // An action that failed part-way must not leave the dialog open: the test would
            // wait in its event loop for ever.
            if (QApplication::activeModalWidget() == modal) {
                ADD_FAILURE() << "the modal window was still open after the test's action";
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

void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace testing_support
