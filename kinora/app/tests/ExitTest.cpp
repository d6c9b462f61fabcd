// Kinora's whole run, from start-up through its event loop to the end of the process: with a C3D
// and a DST window open and the options changed, left by File > Exit and by the main window's
// close box, it ends normally and the options are in its profile file afterwards. Each run is a
// child process, so that an exit that crashes fails the test instead of ending the test program.
#include "kinora/app/tests/KinoraTestSupport.h"

#include "platform/base/Registry.h"

#include <gtest/gtest.h>

using platform::Hive;
using platform::Registry;

namespace {

TEST(KinoraExit, FileExitAndCloseBox_EndNormallyWithTheOptionsWritten)
{
    testing_support::uiApp();
    if (testing_support::isExitChild()) {
        testing_support::TempDir dir;
        const QString c3d = QString::fromStdString(dir.write("walk.c3d", kinora_test::SmallC3d()));
        const QString gcd = QString::fromStdString(
            dir.write("walk.gcd", testing_support::GcdBuilder().ramp("!KneeAngles-3", 5, 3).str()));
        kinora::CKinoraApp app;
        testing_support::leaveAsChild(app, [&] {
            EXPECT_NE(app.OpenFileByExtension(c3d), nullptr);
            EXPECT_NE(app.OpenFileByExtension(gcd), nullptr);
            kinora::DstViewOptions dst = app.GetDstOptions();
            dst.plots = platform::FALSE;
            app.SetDstOptions(dst);
            kinora::C3dViewOptions options = app.GetC3dOptions();
            options.plotSize = 3.5f;
            app.SetC3dOptions(options);
        });
        return;
    }
    testing_support::leaveBothWays([] {
        const char *view = "Software\\Kvq\\Kinora\\View";
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, view, "DstPlots"), 0u);
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, view, "C3dPlotSize"), "3.500000");
        // The two files, in the recent-file list the framework writes at exit.
        EXPECT_TRUE(Registry::getString(Hive::CurrentUser,
                                        "Software\\Kvq\\Kinora\\Recent File List", "File2")
                        .has_value());
    });
}

} // namespace
