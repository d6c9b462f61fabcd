// Strideko's files after a save of them was killed part-way in place (a file the user may write
// in a folder the user may not): the mapping file, the log and the conversion's GCD files are
// put back whole before they are read or written again, and the user is told.
#include "strideko/CGcdConversion.h"
#include "strideko/CMappingSet.h"
#include "strideko/CSKXls.h"
#include "strideko/CStridekoLog.h"
#include "strideko/tests/StridekoFixture.h"
#include "testing/TornFile.h"

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace strideko {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::RecordingMessageSink;
using testing_support::TempDir;
using testing_support::TornFile;

// This is the text the user gets once a torn file has been put back.
std::string restoredMessage(const std::string &path)
{
    return path + " was not saved completely; its previous contents were restored";
}

} // namespace

// Loading and saving must both settle the torn file first: a load reads the file only after the
// restore, and a save writes over it only after the restore. When TornFile could not produce the
// torn state, the test is skipped.
TEST(StridekoInterruptedSave, MappingFile_IsPutBackBeforeItIsReadOrSaved)
{
    for (const bool load : {true, false}) {
        SCOPED_TRACE(load ? "load" : "save");
        TornFile file("xls2gcd.ini", fixture::Mappings());
        if (!file.torn)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        TempDir other;
        CMappingSet set;
        RecordingMessageSink messages;
        set.SetMessageSink(messages);
        if (load)
            set.SetPath(file.path);
        else // read from a copy, saved over the torn file
            set.SetPath(other.write("xls2gcd.ini", fixture::Mappings()), file.path);
        ASSERT_TRUE(set.Load());
        EXPECT_EQ(set.GetCount(), 7);
        if (!load) {
            set.SetModified();
            ASSERT_TRUE(set.Save());
            CMappingSet again;
            again.SetPath(file.path);
            ASSERT_TRUE(again.Load());
            EXPECT_EQ(again.GetCount(), 7);
            EXPECT_EQ(readFile(file.path).find('#'), std::string::npos);
        } else {
            EXPECT_EQ(readFile(file.path), fixture::Mappings());
        }
        // In either case the restore is reported once, whether a load or a save met the torn file.
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].text, restoredMessage(file.path));
        EXPECT_EQ(file.leftInCache(), 0u);
    }
}

// The 200-line old log is restored whole, and the new line is appended after it.
TEST(StridekoInterruptedSave, LogFlush_AppendsToTheWholeOldLog)
{
    std::string old;
    for (int i = 0; i < 200; ++i)
        old += "Converting walk" + std::to_string(i) + ".xls\r\n";
    TornFile file("log.txt", old);
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    CStridekoLog log(file.path);
    log.AddLogLine("ERROR : Could not create walk_L1.gcd");
    RecordingMessageSink messages;
    ASSERT_TRUE(log.FlushLog(messages));
    EXPECT_EQ(readFile(file.path), old + "ERROR : Could not create walk_L1.gcd\r\n");
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, restoredMessage(file.path));
    EXPECT_EQ(file.leftInCache(), 0u);
}

// The torn GCD file sits in a read-only folder. The conversion restores it, logs the restore, and
// then replaces it with its own output.
TEST(StridekoInterruptedSave, Conversion_SettlesATornTargetAndLogsIt)
{
    std::string old = "#!DST-2.0 GCD KVQ STRIDEKO 1.100\r\n";
    for (int i = 0; i < 300; ++i)
        old += "!LeftKneeAngle\r\n" + std::to_string(i) + ".000\r\n";
    TornFile file("walk_L1.gcd", old);
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    const std::string folder = fs::path(file.path).parent_path();
    ::chmod(folder.c_str(), 0755);
    const std::string xlsPath = folder + "/walk.xls";
    // The folder is writable only while walk.xls is placed beside the torn file. It is then set
    // back to 0555, so the conversion finds the folder as the torn state left it.
    file.dir.write("ro/walk.xls", fixture::Walk(2));
    ::chmod(folder.c_str(), 0555);
    CSKXls xls;
    ASSERT_TRUE(xls.Open(xlsPath));
    CMappingSet mappings;
    mappings.SetPath(file.dir.write("xls2gcd.ini", fixture::Mappings()));
    ASSERT_TRUE(mappings.Load());
    CStridekoLog log;
    fixture::RecordingConversionProgress progress;
    CGcdConversion conversion(mappings, log, progress);
    EXPECT_EQ(conversion.ConvertToGcd(xls), 0);
    const std::vector<std::string> &lines = log.GetLines();
    // The restore is reported in the conversion's log rather than through a message sink, and it
    // appears there exactly once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), restoredMessage(file.path)), 1);
    // The restored contents are replaced by the conversion's file, whole.
    const std::string written = readFile(file.path);
    // The file starts with the header and holds no second '#'. The old contents began with the
    // same header, so they were replaced rather than kept before or after the new file.
    EXPECT_EQ(written.rfind("#!DST-2.0 GCD KVQ STRIDEKO 1.100\r\n", 0), 0u);
    EXPECT_EQ(written.find('#', 1), std::string::npos);
    EXPECT_EQ(file.leftInCache(), 0u);
}

} // namespace strideko
