// Gaitsmith's whole run, from start-up through its event loop to the end of the process: left by
// File > Exit and by the window's close box, it ends normally and its options, the chosen folder
// among them, are in its profile file afterwards. Each run is a child process, so that an exit
// that crashes fails the test instead of ending the test program.
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/Resource.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/base/Registry.h"

#include <gtest/gtest.h>

using namespace gaitsmith;
using platform::Hive;
using platform::Registry;

namespace {

const char *const kChosenFolder = "/data/gait/trials/";

TEST(GaitsmithExit, FileExitAndCloseBox_EndNormallyWithTheOptionsWritten)
{
    testing_support::uiApp();
    if (const QString way = testing_support::childRole(); !way.isEmpty()) {
        CGaitsmithApp app;
        testing_support::RecordingMessageSink messages;
        app.SetMessageSink(&messages);
        EXPECT_EQ(testing_support::runProgramAndLeave(app, way,
                                                      [&] {
                                                          app.m_strExportDir = kChosenFolder;
                                                          app.m_nResolution = 5;
                                                      }),
                  0);
        EXPECT_TRUE(messages.entries.empty());
        return;
    }
    for (const char *way : {"exit", "close"}) {
        SCOPED_TRACE(way);
        testing_support::ScopedConfigHome config;
        const testing_support::ChildRun run = testing_support::runThisTestInChild(way);
        EXPECT_TRUE(run.normalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const std::string key = "Software\\KVQ\\Gaitsmith\\";
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, key + kSectionExport, "Dir"),
                  kChosenFolder);
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, key + kSectionAverage, "Resolution"), 5u);
    }
}

} // namespace
