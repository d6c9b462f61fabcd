// Shared support of the interface tests.
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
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

void answerFileDialog(const QString &path, int timeoutMs)
{
    onNextModal(
        [path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << "a file dialog was expected";
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // The folder is listed by a thread of the dialog; the user sees it before typing.
            QElapsedTimer shown;
            shown.start();
            while (shown.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            dialog->activateWindow();
            name->setFocus();
            processEvents();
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
    if (const int tab = text.indexOf('\t'); tab >= 0)
        text.truncate(tab);
    // "&&" shows one "&"; a single "&" only marks the mnemonic.
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

} // namespace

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

} // namespace testing_support
