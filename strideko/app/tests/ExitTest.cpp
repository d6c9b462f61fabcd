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
    if (testing_support::isExitChild()) {
        CStridekoApp app;
        testing_support::leaveAsChild(app, [&] {
            EXPECT_TRUE(testing_support::chooseMenuCommand(*app.m_pMainWnd, ID_VIEW_LOCK_CHANNELS));
            testing_support::processEvents();
            EXPECT_TRUE(app.GetLockChannelSelection());
        });
        return;
    }
    testing_support::leaveBothWays([] {
        const std::string settings = std::string("Software\\KVQ\\Strideko\\") + kSectionSettings;
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, settings, kEntryLockChannels), 1u);
        EXPECT_TRUE(Registry::getString(Hive::CurrentUser, settings, kEntryWindowPos).has_value());
    });
}

} // namespace
