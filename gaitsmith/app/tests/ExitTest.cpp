// Gaitsmith's whole run, from start-up through its event loop to the end of the process: left by
// File > Exit and by the window's close box, it ends normally and its options, the chosen folder
// among them, are in its profile file afterwards. Each run is a child process, so that an exit
// that crashes fails the test instead of ending the test program.
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/base/Registry.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace gaitsmith;

namespace {

const char *const kChosenFolder = "/data/gait/trials/";

// The child: the program's own start, event loop and exit, with the user's steps run from the
// event loop once the window is up.
int RunAndLeave(const QString &way)
{
    CGaitsmithApp app;
    testing_support::RecordingMessageSink messages;
    app.SetMessageSink(&messages);
    QTimer::singleShot(0, [&] {
        platform::CFrameWnd *frame = app.m_pMainWnd;
        if (!frame) {
            ADD_FAILURE() << "no main window";
            QCoreApplication::exit(3);
            return;
        }
        app.m_strExportDir = kChosenFolder;
        app.m_nResolution = 5;
        if (way == "exit") {
            if (!testing_support::chooseMenuCommand(*frame, platform::ID_APP_EXIT)) {
                ADD_FAILURE() << "File > Exit could not be chosen";
                QCoreApplication::exit(3);
            }
        } else {
            frame->close();
        }
    });
    char name[] = "gaitsmith";
    char *argv[] = {name, nullptr};
    const int result = platform::CWinApp::AfxWinMain(1, argv, app);
    EXPECT_TRUE(messages.entries.empty());
    return result;
}

TEST(GaitsmithExit, FileExitAndCloseBox_EndNormallyWithTheOptionsWritten)
{
    testing_support::uiApp();
    if (const QString way = testing_support::childRole(); !way.isEmpty()) {
        EXPECT_EQ(RunAndLeave(way), 0);
        return;
    }
    for (const char *way : {"exit", "close"}) {
        SCOPED_TRACE(way);
        testing_support::ScopedConfigHome config;
        const testing_support::ChildRun run = testing_support::runThisTestInChild(way);
        EXPECT_TRUE(run.normalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const std::string key = "Software\\KVQ\\Gaitsmith\\";
        EXPECT_EQ(platform::Registry::getString(platform::Hive::CurrentUser, key + kSectionExport,
                                                "Dir"),
                  kChosenFolder);
        EXPECT_EQ(platform::Registry::getNumber(platform::Hive::CurrentUser, key + kSectionAverage,
                                                "Resolution"),
                  5u);
    }
}

} // namespace
