// Strideko's log: the error flag, appending to the log file, emptying it.
#include "strideko/CStridekoLog.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace strideko {
namespace {

using testing_support::readFile;

// Only ERROR in capitals at the very start of a line raises the flag. TakeLogErrors(false) reports
// the flag and leaves it raised; TakeLogErrors(true) reports it and lowers it.
TEST(CStridekoLog, AddLogLine_RaisesTheFlagOnlyForErrorAtTheStart)
{
    CStridekoLog log;
    log.AddLogLine(" ERROR : indented");
    log.AddLogLine("error : lower case");
    EXPECT_FALSE(log.TakeLogErrors(true));
    log.AddLogLine("ERROR : Could not find data for X, not writing variable !LeftX");
    EXPECT_TRUE(log.TakeLogErrors(false));
    EXPECT_TRUE(log.TakeLogErrors(true));
    EXPECT_FALSE(log.TakeLogErrors(true));
}

// Each flush appends the lines held so far, each ended by CR LF, and then empties the list.
// ClearLogFile empties the file itself.
TEST(CStridekoLog, FlushLog_AppendsLinesWithCrLfAndForgetsThem)
{
    testing_support::TempDir dir;
    CStridekoLog log(dir.file("log.txt"));
    testing_support::RecordingMessageSink messages;
    log.AddLogLine("one");
    ASSERT_TRUE(log.FlushLog(messages));
    log.AddLogLine("two");
    log.AddLogLine("three");
    ASSERT_TRUE(log.FlushLog(messages));
    EXPECT_EQ(readFile(dir.file("log.txt")), "one\r\ntwo\r\nthree\r\n");
    EXPECT_TRUE(log.GetLines().empty());
    ASSERT_TRUE(log.ClearLogFile(messages));
    EXPECT_EQ(readFile(dir.file("log.txt")), "");
    EXPECT_TRUE(messages.entries.empty());
}

// When the log file cannot be opened, flushing and clearing each fail with one message. The lines
// stay in memory for a later flush.
TEST(CStridekoLog, FlushLog_KeepsTheLines_WhenTheFileCannotBeWritten)
{
    testing_support::TempDir dir;
    CStridekoLog log(dir.file("missing/log.txt"));
    testing_support::RecordingMessageSink messages;
    log.AddLogLine("kept");
    EXPECT_FALSE(log.FlushLog(messages));
    EXPECT_EQ(log.GetLines(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(log.ClearLogFile(messages));
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Could not open Log file", "Could not open Log file"}));
}

} // namespace
} // namespace strideko
