// The application object: profile, recent files, start-up and the numeric locale.
#include "platform/ui/CWinApp.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/UiTestSupport.h"

#include "platform/base/PrivateLock.h"
#include "platform/base/Registry.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <chrono>
#include <clocale>
#include <cstring>
#include <memory>

using namespace platform;

namespace {

class CWinAppTest : public ::testing::Test
{
protected:
    // Each test starts with the UI application that widgets and message boxes need.
    void SetUp() override { testing_support::uiApp(); }
    testing_support::ScopedConfigHome m_config;
};

TEST_F(CWinAppTest, Profile_ReadsDefaultsAndWrittenValues)
{
    CWinApp app("Prog");
    app.SetRegistryKey("KVQ");
    // The profile key is built from the registry key and the application name: Software\KVQ\Prog.
    EXPECT_EQ(app.GetProfileKey(), "Software\\KVQ\\Prog");
    // With nothing written yet, the given defaults come back.
    EXPECT_EQ(app.GetProfileInt("View", "Plots", 7), 7);
    EXPECT_EQ(app.GetProfileString("Settings", "StartDir", "none"), "none");
    EXPECT_TRUE(app.WriteProfileInt("View", "Plots", 0));
    EXPECT_TRUE(app.WriteProfileString("Settings", "StartDir", "/data/lab/"));
    // Reading under lower-case names still finds the written 0 rather than the default 7.
    EXPECT_EQ(app.GetProfileInt("view", "plots", 7), 0); // keys compare without regard to case
    EXPECT_EQ(app.GetProfileString("Settings", "StartDir"), "/data/lab/");
    // The program's profile is a file of its own a person can read.
    const std::string file = Registry::fileOfKey(Hive::CurrentUser, "Software\\KVQ\\Prog\\View");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
}

TEST_F(CWinAppTest, RecentFileList_NewestFirstAndAtMostItsSize)
{
    // Holds at most three entries, stored in the "Recent File List" section under names made from
    // "File%1".
    CRecentFileList list("Recent File List", "File%1", 3);
    // Traced: a gives [a]; b gives [b,a]; c gives [c,b,a]; b again moves to the front, giving
    // [b,c,a]; d gives [d,b,c], so a falls off.
    for (const char *path : {"/a.c3d", "/b.c3d", "/c.c3d", "/b.c3d", "/d.c3d"})
        list.Add(path);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[0], "/d.c3d");
    EXPECT_EQ(list[1], "/b.c3d");
    EXPECT_EQ(list[2], "/c.c3d");
    // Display names are one-based with an "&" accelerator, so index 1 shows as "&2 ".
    EXPECT_EQ(list.GetDisplayName(1), "&2 /b.c3d");
}

TEST_F(CWinAppTest, RecentFileList_KeptInTheProfileAtExit)
{
    {
        testdocs::CTestApp app;
        app.SetRegistryKey("KVQ");
        app.LoadStdProfileSettings(4);
        app.AddToRecentFileList("/x/one.tdoc");
        app.AddToRecentFileList("/x/two.tdoc");
        // ExitInstance writes the list to the profile with the newest entry first, as File1.
        app.ExitInstance();
        EXPECT_EQ(app.GetProfileString("Recent File List", "File1"), "/x/two.tdoc");
        EXPECT_EQ(app.GetProfileString("Recent File List", "File2"), "/x/one.tdoc");
    }
    // A fresh application on the same profile reads back both entries in the same order.
    testdocs::CTestApp again;
    again.SetRegistryKey("KVQ");
    again.LoadStdProfileSettings(4);
    ASSERT_EQ(again.GetRecentFileList()->GetCount(), 2);
    EXPECT_EQ((*again.GetRecentFileList())[0], "/x/two.tdoc");
}

TEST_F(CWinAppTest, RecentFile_ThatNoLongerOpensLeavesTheList)
{
    testing_support::TempDir dir;
    const QString good = QString::fromStdString(dir.write("good.tdoc", "ok"));
    const QString bad = QString::fromStdString(dir.write("bad.tdoc", "bad"));
    testdocs::CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    app.AddToRecentFileList(good);
    // Added last, bad.tdoc is the newest entry, so ID_FILE_MRU_FILE1 names it.
    app.AddToRecentFileList(bad);
    // The test document refuses the content "bad", and the failed open removes that entry from the
    // list.
    app.m_pMainWnd->ExecuteCommand(ID_FILE_MRU_FILE1); // bad.tdoc: refused by its document
    ASSERT_EQ(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], good);
    // good.tdoc is now first and opens, leaving one open document.
    EXPECT_TRUE(app.m_pMainWnd->ExecuteCommand(ID_FILE_MRU_FILE1));
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
}

TEST_F(CWinAppTest, AfxWinMain_SetsNumericLocaleAndRunsExitEvenWhenStartFails)
{
    struct FailingApp : CWinApp
    {
        FailingApp() : CWinApp("Failing") {}
        BOOL InitInstance() override { return FALSE; }
        int ExitInstance() override
        {
            exited = true;
            return CWinApp::ExitInstance();
        }
        bool exited = false;
    } app;
    // The numeric locale is moved off "C" first, so reading "C" afterwards shows that AfxWinMain
    // set it.
    if (!std::setlocale(LC_NUMERIC, "C.UTF-8"))
        std::setlocale(LC_NUMERIC, "POSIX");
    char arg0[] = "failing";
    char *argv[] = {arg0, nullptr};
    // A FALSE InitInstance makes AfxWinMain return non-zero, yet ExitInstance still runs.
    EXPECT_NE(CWinApp::AfxWinMain(1, argv, app), 0);
    EXPECT_TRUE(app.exited);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    // Under the "C" numeric locale the decimal separator is '.', so 2.5 prints as "2.5".
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
}

TEST_F(CWinAppTest, MessageBox_GoesToTheSinkWithTheAnswerMapped)
{
    CWinApp app("Prog");
    testing_support::RecordingMessageSink sink;
    // The sink's queued answer No is mapped to IDNO for the Yes/No/Cancel box.
    sink.answers = {MessageAnswer::No};
    app.SetMessageSink(&sink);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AfxMessageBox("Plain"), IDOK);
    ASSERT_EQ(sink.texts().size(), 2u);
    EXPECT_EQ(sink.entries[0].buttons, MessageButtons::YesNoCancel);
    // A call with no style at all gets the Warning icon.
    EXPECT_EQ(sink.entries[1].icon, MessageIcon::Warning);
}

TEST_F(CWinAppTest, MessageBox_EachStyleAndAnswer)
{
    CWinApp app("Prog");
    testing_support::RecordingMessageSink sink;
    app.SetMessageSink(&sink);
    struct Case
    {
        UINT style;
        MessageIcon icon;
        MessageButtons buttons;
        MessageAnswer answer;
        int result;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, MessageIcon::Information, MessageButtons::Ok,
         MessageAnswer::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONERROR, MessageIcon::Error, MessageButtons::OkCancel,
         MessageAnswer::Cancel, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, MessageIcon::Question, MessageButtons::YesNo,
         MessageAnswer::Yes, IDYES},
        {MB_YESNOCANCEL, MessageIcon::None, MessageButtons::YesNoCancel, MessageAnswer::No, IDNO},
        {MB_RETRYCANCEL | MB_ICONWARNING, MessageIcon::Warning, MessageButtons::RetryCancel,
         MessageAnswer::Retry, IDRETRY},
    };
    for (const Case &c : cases) {
        // One answer is queued per case, and the box must map it back to that case's ID.
        sink.answers = {c.answer};
        EXPECT_EQ(AfxMessageBox("Question", c.style), c.result) << c.style;
        // Guards back() against an empty record before it is read.
        ASSERT_FALSE(sink.entries.empty());
        EXPECT_EQ(sink.entries.back().icon, c.icon) << c.style;
        EXPECT_EQ(sink.entries.back().buttons, c.buttons) << c.style;
    }
}

} // namespace

namespace {

// In a child of the same user: the lock of the program's profile file, as a write takes it.
platform::PrivateLock g_profileLock;

// Writes twenty settings at its exit.
struct SettingsApp : CWinApp
{
    SettingsApp() : CWinApp("Prog") { SetRegistryKey("KVQ"); }
    // Returning FALSE sends AfxWinMain straight to ExitInstance, where the twenty writes happen.
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override
    {
        for (int i = 0; i < 20; ++i)
            WriteProfileInt("View", QString("Setting%1").arg(i), i);
        return CWinApp::ExitInstance();
    }
};

} // namespace

// The settings of one exit wait for their file's lock no longer in all than the exit's time,
// however many they are, and the user is told which were not written; with the lock free they
// are all written and nothing is said.
TEST_F(CWinAppTest, Exit_WaitsForTheSettingsLockOnceAndNamesWhatWasNotWritten)
{
    // Bounds the whole test, so a hang while waiting on the lock cannot stall the run.
    const testing_support::ScopedAlarm watchdog(60);
    char arg0[] = "prog";
    char *argv[] = {arg0, nullptr};
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        // Short under the lock, so that the test need not wait long; ample where nothing waits.
        CWinApp::SetExitWriteTimeForTests(locked ? std::chrono::milliseconds(300)
                                                 : std::chrono::milliseconds(10'000));
        testing_support::ScopedConfigHome config;
        ASSERT_TRUE(Registry::createKey(Hive::CurrentUser, "Software\\KVQ\\Prog"));
        const std::string file = Registry::fileOfKey(Hive::CurrentUser, "Software\\KVQ\\Prog");
        std::unique_ptr<platform_test::HeldInChild> other;
        if (locked) {
            other = std::make_unique<platform_test::HeldInChild>([&] {
                // The child holds the lock file Prog.ini.lock in the user folder's KVQ directory
                // and reports success only on FileError::None.
                return g_profileLock.takeIn(config.userFolder() + "/KVQ/", "Prog.ini.lock",
                                            platform::LockClock::now()) == FileError::None;
            });
            ASSERT_TRUE(other->held());
        }
        SettingsApp app;
        testing_support::RecordingMessageSink sink;
        app.SetMessageSink(&sink);
        QElapsedTimer exit;
        exit.start();
        CWinApp::AfxWinMain(1, argv, app);
        const qint64 took = exit.elapsed();
        // With the lock free, the sink stays empty and the last of the twenty settings reads back
        // as 19.
        if (!locked) {
            EXPECT_TRUE(sink.texts().empty());
            EXPECT_EQ(app.GetProfileInt("View", "Setting19", -1), 19);
            continue;
        }
        RecordProperty("exit under a held lock, ms", static_cast<int>(took));
        // If each of the 20 writes waited the full 300 ms, exit would take about 6000 ms. Staying
        // under 2000 ms shows the wait is shared by the whole exit.
        EXPECT_LT(took, 2000);
        QString names;
        for (int i = 0; i < 20; ++i)
            names += QString(i == 0 ? "" : ", ") + QString("View\\Setting%1").arg(i);
        EXPECT_EQ(sink.texts(), std::vector<std::string>{"These settings were not saved: " +
                                                         names.toStdString()});
    }
    // Leaves the exit write time at ten seconds once the loop has run.
    CWinApp::SetExitWriteTimeForTests(std::chrono::seconds(10));
}
