// Seekwell's whole run, from start-up (with its new search window) through its event loop to the
// end of the process: with a name added to the known-names list, left by File > Exit and by the
// main window's close box, it ends normally and the list is in its file afterwards. Each run is a
// child process, so that an exit that crashes fails the test instead of ending the test program.
#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/base/AppPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(SeekwellExit, FileExitAndCloseBox_EndNormallyWithTheKnownNamesWritten)
{
    testing_support::uiApp();
    if (testing_support::isExitChild()) {
        seekwell::CSeekwellApp app;
        testing_support::leaveAsChild(
            app, [&] { app.m_knownNames.m_arKnownNames.push_back("POINT:LABELS"); });
        return;
    }
    testing_support::leaveBothWays([] {
        EXPECT_EQ(testing_support::readFile(
                      platform::keptFileForWriting("Seekwell", seekwell::kKnownNamesFile)),
                  "POINT:LABELS\r\n");
    });
}

} // namespace
