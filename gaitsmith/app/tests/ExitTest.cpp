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
    if (testing_support::isExitChild()) {
        CGaitsmithApp app;
        testing_support::leaveAsChild(app, [&] {
            app.m_strExportDir = kChosenFolder;
            app.m_nResolution = 5;
        });
        return;
    }
    testing_support::leaveBothWays([] {
        const std::string key = "Software\\KVQ\\Gaitsmith\\";
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, key + kSectionExport, "Dir"),
                  kChosenFolder);
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, key + kSectionAverage, "Resolution"), 5u);
    });
}

} // namespace
