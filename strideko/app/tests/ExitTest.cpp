// Strideko's whole run, from start-up through its event loop to the end of the process: with
// Lock Channel Selection switched on from the View menu, left by File > Exit and by the main
// window's close box, it ends normally; the option is in its profile file afterwards, and the
// window's placement too (written when the window closes). Each run is a child process, so that
// an exit that crashes fails the test instead of ending the test program.
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/base/Registry.h"

#include <gtest/gtest.h>

using platform::Hive;
using platform::Registry;
using namespace strideko;

namespace {

TEST(StridekoExit, FileExitAndCloseBox_EndNormallyWithTheOptionsAndPlacementWritten)
{
    testing_support::uiApp();
    if (const QString way = testing_support::childRole(); !way.isEmpty()) {
        CStridekoApp app;
        testing_support::RecordingMessageSink messages;
        app.SetMessageSink(&messages);
        EXPECT_EQ(
            testing_support::runProgramAndLeave(app, way,
                                                [&] {
                                                    EXPECT_TRUE(testing_support::chooseMenuCommand(
                                                        *app.m_pMainWnd, ID_VIEW_LOCK_CHANNELS));
                                                    testing_support::processEvents();
                                                    EXPECT_TRUE(app.m_bLockChannelSelection);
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
        const std::string settings = std::string("Software\\KVQ\\Strideko\\") + kSectionSettings;
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, settings, kEntryLockChannels), 1u);
        EXPECT_TRUE(Registry::getString(Hive::CurrentUser, settings, kEntryWindowPos).has_value());
    }
}

} // namespace
