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
    if (const QString way = testing_support::childRole(); !way.isEmpty()) {
        seekwell::CSeekwellApp app;
        testing_support::RecordingMessageSink messages;
        app.SetMessageSink(&messages);
        EXPECT_EQ(testing_support::runProgramAndLeave(
                      app, way, [&] { app.m_knownNames.m_arKnownNames.push_back("POINT:LABELS"); }),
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
        EXPECT_EQ(testing_support::readFile(
                      platform::keptFileForWriting("Seekwell", seekwell::kKnownNamesFile)),
                  "POINT:LABELS\r\n");
    }
}

} // namespace
