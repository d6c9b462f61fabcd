// Starting programs with an argument vector.
#include "platform/ui/AfxProcess.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

using namespace platform;

namespace {

// The names hold quotes, $, ;, backquotes, a newline, %, & and |, and also a switch-like "-p" and
// an empty string. Each must reach the stub as exactly one argument with the same bytes.
TEST(AfxProcess, HandsEachNameToTheProgramAsOneArgument_WhateverItHolds)
{
    testing_support::uiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString names[] = {
        dir.filePath("walk \"1\" $HOME; rm -rf x\nnext `id`.gcd"),
        dir.filePath("it's 100% & 'quoted' | cat > y.c3d"),
        "-p",
        "",
    };
    int run = 0;
    for (const QString &name : names) {
        // Each run gets its own output file, so a list left by an earlier run cannot satisfy a
        // later one.
        const QString out = dir.filePath(QString("argv%1.bin").arg(run++));
        // The stub finds its output file through this variable in its environment, so the variable
        // is set before each start.
        qputenv("ARGV_STUB_OUT", QFile::encodeName(out));
        ASSERT_TRUE(AfxStartProgram(KVQ_ARGV_STUB, {name})) << name.toStdString();
        const QList<QByteArray> args = testing_support::waitForArguments(out);
        ASSERT_EQ(args.size(), 1) << name.toStdString();
        // The stub writes its argv bytes as it got them, so the name is compared in its file-name
        // encoding.
        EXPECT_EQ(args.front(), QFile::encodeName(name));
    }
    qunsetenv("ARGV_STUB_OUT");
    // Nothing a shell would have made of the first name exists.
    EXPECT_FALSE(QFile::exists(dir.filePath("y.c3d")));
}

TEST(AfxProcess, StartsOnlyExecutableRegularFiles)
{
    testing_support::uiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Written without an execute bit, so it is refused even though it begins like a script.
    const QString plain = dir.filePath("plain");
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    const QString executableCopy = dir.filePath("stub");
    ASSERT_TRUE(QFile::copy(KVQ_ARGV_STUB, executableCopy));
    // The copy is made executable explicitly, so it does not depend on the permissions QFile::copy
    // leaves.
    ASSERT_EQ(::chmod(QFile::encodeName(executableCopy).constData(), 0755), 0);
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(executableCopy, link));

    struct Case
    {
        QString program;
        bool starts;
    };
    const Case cases[] = {
        {executableCopy, true},
        {link, true}, // a link to an executable file, as /usr/bin holds many
        {plain, false},
        {dir.path(), false},
        {dir.filePath("missing"), false},
        {"stub", false}, // a relative name would depend on the current folder
        {"", false},
        {"/dev/null", false},
    };
    QStringList started;
    // The handler records each start that passes the check, as "program|arg|...". An empty list
    // therefore shows that the check refused the program.
    AfxSetStartProgramHandler([&](const QString &program, const QStringList &args) {
        started << program + "|" + args.join("|");
        return true;
    });
    for (const Case &c : cases) {
        started.clear();
        // The argument holds a space and must still arrive as one argument.
        EXPECT_EQ(AfxStartProgram(c.program, {"/data/a b.gcd"}), c.starts)
            << c.program.toStdString();
        EXPECT_EQ(started, c.starts ? QStringList{c.program + "|/data/a b.gcd"} : QStringList{})
            << c.program.toStdString();
    }
    // The empty function is set once all the cases have run.
    AfxSetStartProgramHandler({});
}

// What starts is the file that was checked, through its descriptor: the name replaced after the
// check (by the user's own rename) does not change which program runs, a compiled program or a
// script alike.
TEST(AfxProcess, StartsTheFileChecked_EvenWhenItsNameIsReplacedAfterTheCheck)
{
    testing_support::uiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString viewer = dir.filePath("viewer");
    const QString marker = dir.filePath("replacement-ran");
    auto writeScript = [](const QString &path, const QByteArray &body) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    };
    const struct
    {
        const char *name;
        bool script;
    } cases[] = {{"a compiled program", false}, {"a script", true}};
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's viewer, now the replacement script, is removed before a new one is
        // written.
        QFile::remove(viewer);
        if (c.script) {
            // The script passes all its arguments on to the stub unchanged through "$@".
            writeScript(viewer, "exec '" + QByteArray(KVQ_ARGV_STUB) + "' \"$@\"\n");
        } else {
            ASSERT_TRUE(QFile::copy(KVQ_ARGV_STUB, viewer));
            ASSERT_EQ(::chmod(QFile::encodeName(viewer).constData(), 0755), 0);
        }
        // The program is opened and checked here, while the name still refers to the stub or to
        // the script that runs it.
        const CProgramFile program(QFile::encodeName(viewer).toStdString());
        ASSERT_TRUE(program.IsOpen());
        const QString replacement = dir.filePath("replacement");
        writeScript(replacement, "touch '" + QFile::encodeName(marker) + "'\n");
        // The rename puts the marker-writing script in the viewer's place after the check.
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(),
                           QFile::encodeName(viewer).constData()),
                  0);
        const QString out = dir.filePath(QString("argv%1.bin").arg(run++));
        qputenv("ARGV_STUB_OUT", QFile::encodeName(out));
        ASSERT_TRUE(program.Start({"/data/a b.gcd"}));
        const QList<QByteArray> args = testing_support::waitForArguments(out);
        ASSERT_EQ(args.size(), 1);
        EXPECT_EQ(args.front(), "/data/a b.gcd");
        // The stub got the argument, and the marker was never created, so the replacement script
        // did not run.
        EXPECT_FALSE(QFile::exists(marker));
    }
    qunsetenv("ARGV_STUB_OUT");
}

} // namespace
