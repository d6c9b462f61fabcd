// Stavlo's whole run, from start-up through its event loop to the end of the process: with a
// file open and the options changed, left by File > Exit and by the main window's close box, it
// ends normally and the options are in its profile file afterwards. Each run is a child process,
// so that an exit that crashes fails the test instead of ending the test program.
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/Resource.h"

#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/base/Registry.h"

#include <gtest/gtest.h>

using platform::Hive;
using platform::Registry;

namespace {

TEST(StavloExit, FileExitAndCloseBox_EndNormallyWithTheOptionsWritten)
{
    testing_support::uiApp();
    if (testing_support::isExitChild()) {
        testing_support::TempDir dir;
        const QString gcd = QString::fromStdString(
            dir.write("walk.gcd", testing_support::GcdBuilder().ramp("!KneeAngles-3", 5, 3).str()));
        stavlo::CStavloApp app;
        testing_support::leaveAsChild(app, [&] {
            EXPECT_NE(app.OpenDocumentFile(gcd), nullptr);
            app.SetPlots(platform::FALSE);
            app.SetXAxis(0);
        });
        return;
    }
    testing_support::leaveBothWays([] {
        const std::string view = std::string("Software\\KVQ\\Stavlo\\") + stavlo::kSectionView;
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, view, "Plots"), 0u);
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, view, "xaxis"), 0u);
    });
}

} // namespace
