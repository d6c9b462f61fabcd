// What the tests of the installed suite's openings share: the file where the program standing
// in the installed Kinora's place writes the arguments it was started with, and the answer to
// the folder picker.
#pragma once

#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QThread>

#include <cstdlib>
#include <string>

namespace installed_test {

// $KVQ_OPEN_RECORD (set by the test's script), or an empty text.
inline QString RecordFile()
{
    const char *path = std::getenv("KVQ_OPEN_RECORD");
    return path ? QString::fromLocal8Bit(path) : QString();
}

// The lines the stand-in wrote (its program path, then each argument), waiting for them while
// the desktop's handler starts it; empty when nothing came within half a minute.
inline QStringList WaitForRecord(const QString &path)
{
    for (int i = 0; i < 300; ++i) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
            if (!lines.isEmpty() && lines.back().isEmpty())
                lines.removeLast();
            return lines;
        }
        testing_support::processEvents();
        QThread::msleep(100);
    }
    return {};
}

// Answers the next folder picker with the folder, as a user going there and pressing Select.
inline void ChooseFolderNext(const std::string &folder)
{
    testing_support::onNextModal([folder](QWidget *modal) {
        auto *picker = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(picker, nullptr);
        picker->setDirectory(QString::fromStdString(folder));
        if (auto *name = picker->findChild<QLineEdit *>("fileNameEdit"))
            name->clear();
        static_cast<QDialog *>(picker)->accept();
    });
}

} // namespace installed_test
