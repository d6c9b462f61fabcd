// Writing spreadsheets back with their numbered backups, and Convert Type between type 2 and 3.
#include "strideko/CSKXls.h"

#include "strideko/tests/StridekoFixture.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace strideko {
namespace {

using testing_support::readFile;

// Before writing, Write copies the file last opened to the first free backup name. Here that is
// .old.3, because .old.1 and .old.2 exist, and the earlier backups keep their contents.
TEST(CSKXlsWrite, Write_CopiesTheFileReadToTheFirstFreeNumberThenWritesIt)
{
    testing_support::TempDir dir;
    const std::string original = "Version\t2\r\nA\tB\r\n1.23456\t\r\n\r\n2\t3\r\n";
    const std::string path = dir.write("walk.xls", original);
    dir.write("walk.xls.old.1", "one");
    dir.write("walk.xls.old.2", "two");
    CSKXls xls;
    ASSERT_TRUE(xls.Open(path));
    testing_support::RecordingMessageSink messages;
    ASSERT_TRUE(xls.Write(path, messages));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(readFile(path + ".old.3"), original);
    EXPECT_EQ(readFile(path + ".old.1"), "one");
    // Empty lines go, values get three decimals, an absent cell is an empty field.
    EXPECT_EQ(readFile(path), "Version\t2\r\nA\tB\r\n1.235\t\r\n2.000\t3.000\r\n");
}

// Writing to a different existing file backs up both that file and the file read, each to its own
// first free number. On the second write, the file read is backed up again, to .old.2, while the
// target, which does not exist yet, gets no backup.
TEST(CSKXlsWrite, Write_BacksUpBothFiles_WhenAnotherExistingFileIsTheTarget)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("p.xls", "Version\t2\r\nA\r\n1\r\n");
    const std::string other = dir.write("q.xls", "precious");
    const std::string fresh = dir.file("r.xls");
    CSKXls xls;
    ASSERT_TRUE(xls.Open(path));
    testing_support::RecordingMessageSink messages;
    ASSERT_TRUE(xls.Write(other, messages));
    EXPECT_EQ(readFile(path + ".old.1"), "Version\t2\r\nA\r\n1\r\n");
    EXPECT_EQ(readFile(other + ".old.1"), "precious");
    EXPECT_EQ(readFile(other), "Version\t2\r\nA\r\n1.000\r\n");
    ASSERT_TRUE(xls.Write(fresh, messages));
    EXPECT_TRUE(std::filesystem::exists(path + ".old.2"));
    EXPECT_FALSE(std::filesystem::exists(fresh + ".old.1"));
}

// The backup of the file read is made first. When it fails, Write returns false with one message,
// and the target is never created.
TEST(CSKXlsWrite, Write_FailsWithAMessage_WhenTheFileReadIsGone)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("p.xls", "Version\t2\r\nA\r\n1\r\n");
    CSKXls xls;
    ASSERT_TRUE(xls.Open(path));
    std::filesystem::remove(path);
    testing_support::RecordingMessageSink messages;
    EXPECT_FALSE(xls.Write(path, messages));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Could not backup " + path + " to " + path + ".old.1"});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CSKXlsWrite, Write_FailedSave_LeavesTheFilesAsTheyWereAndNoBackup)
{
    // The file read holds whole numbers, so its saved form ("1.000") is more than twice as long:
    // a size limit between the two lets the backup through and stops the new contents.
    std::string original = "Version\t2\r\nA\r\n";
    // The original is 11 + 3 + 1000 × 3 = 3014 bytes, and its saved form is 14 + 1000 × 7 = 7014
    // bytes. The 6000-byte limit therefore falls between the two.
    for (int i = 0; i < 1000; ++i)
        original += "1\r\n";
    struct Case
    {
        const char *name;
        const char *target; // empty: the file read itself
        bool readOnly;      // the target is a read-only file (the child runs as an ordinary user)
        bool sizeLimit;     // writing stops at 6000 bytes (SIGXFSZ ignored), as a full disk
    } cases[] = {
        {"target folder missing", "no/such/folder/out.xls", false, false},
        {"read-only target", "", true, false},
        {"read-only other target", "other.xls", true, false},
        {"write fails part-way", "", false, true},
        {"write of another target fails part-way", "other.xls", false, true},
    };
    for (const Case &c : cases) {
        testing_support::TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string path = dir.write("walk.xls", original);
        const std::string target = *c.target ? dir.file(c.target) : path;
        // The other target is given contents only in the cases where it must be seen to survive
        // unchanged. In the missing-folder case it cannot exist at all.
        if (target != path && (c.readOnly || c.sizeLimit))
            dir.write(c.target, "precious");
        if (c.readOnly)
            ::chmod(target.c_str(), 0444);
        // The return codes show where the child stopped: 100 means the open failed, 101 the limit
        // could not be set, 102 Write succeeded, 103 the messages differed, and 0 means all went
        // as expected. The size limit and the dropped rights apply only inside the child. Rights
        // are dropped just in the read-only cases, since a privileged user would not be stopped by
        // mode 0444.
        const int result = platform_test::runInChild(
            [&] {
                CSKXls xls;
                if (!xls.Open(path))
                    return 100;
                if (c.sizeLimit && !platform_test::limitFileSize(6000))
                    return 101;
                testing_support::RecordingMessageSink messages;
                if (xls.Write(target, messages))
                    return 102;
                return messages.texts() == std::vector<std::string>{"Could not create output file"}
                           ? 0
                           : 103;
            },
            c.readOnly);
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, 0) << c.name;
        // The file read must be unchanged byte for byte. No .old.1 may remain for it or for the
        // target, even where the size limit let the backup copy through.
        EXPECT_EQ(readFile(path), original) << c.name;
        if (target != path && std::filesystem::exists(target)) {
            EXPECT_EQ(readFile(target), "precious") << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".old.1")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(target + ".old.1")) << c.name;
    }
}

// The row and column counts must match first. Then, cell by cell, whether a value is present must
// agree before the two values are compared within the tolerance; a mismatch reports the column
// name and row.
void expectSameData(const CSKXls &a, const CSKXls &b, float tolerance = 0.0f)
{
    ASSERT_EQ(a.GetColumns(), b.GetColumns());
    ASSERT_EQ(a.GetRows(), b.GetRows());
    for (int c = 0; c < a.GetColumns(); ++c) {
        for (int r = 0; r < a.GetRows(); ++r) {
            float va = 0, vb = 0;
            ASSERT_EQ(a.GetColumn(c)->GetValue(r, va), b.GetColumn(c)->GetValue(r, vb));
            ASSERT_NEAR(va, vb, tolerance) << a.GetColumn(c)->m_strName << " row " << r;
        }
    }
}

TEST(CSKXlsWrite, ConvertType_TurnsType2IntoType3AndBack)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("walk.xls", fixture::Walk(2));
    CSKXls xls;
    ASSERT_TRUE(xls.Open(path));
    CSKXls type3;
    ASSERT_TRUE(type3.Read(fixture::Walk(3)));
    testing_support::RecordingMessageSink messages;

    // ConvertType works on the data in memory. Only the later Write saves it, backing up the type
    // 2 text first.
    ASSERT_TRUE(xls.ConvertType(messages));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(xls.GetVersion(), 3.0f);
    EXPECT_EQ(xls.GetFirstLine(), "Version\t3");
    expectSameData(xls, type3);
    ASSERT_TRUE(xls.Write(path, messages));
    EXPECT_EQ(readFile(path + ".old.1"), fixture::Walk(2));

    CSKXls reread;
    ASSERT_TRUE(reread.Open(path));
    EXPECT_EQ(reread.GetVersion(), 3.0f);
    // Values are saved with three decimals, so a read-back value can differ by up to half of
    // 0.001.
    expectSameData(reread, type3, 0.0005f); // written with three decimals
    ASSERT_TRUE(reread.ConvertType(messages));
    EXPECT_EQ(reread.GetVersion(), 2.0f);
    CSKXls type2;
    ASSERT_TRUE(type2.Read(fixture::Walk(2)));
    expectSameData(reread, type2, 0.0005f);
    ASSERT_TRUE(reread.Write(path, messages));
    // The eleven characters are "Version", the tab, the digit and CR LF. The second backup holds
    // the type 3 file written above.
    EXPECT_EQ(readFile(path + ".old.2").substr(0, 11), "Version\t3\r\n");
    EXPECT_EQ(readFile(path).substr(0, 11), "Version\t2\r\n");
}

// The lookup finds the lower-case pelvis_lat_tilt even though Trunk_Lat_Tilt is missing. The
// pelvis values change sign, so 1.5 becomes -1.5, and an absent cell stays absent. The version
// row's line is rewritten, and ConvertType returns true because one column was found.
TEST(CSKXlsWrite, ConvertType_ReportsAMissingTiltAndGoesOnWithTheOther)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nFrame\tpelvis_lat_tilt\r\n0\t1.5\r\n1\t\r\n"));
    testing_support::RecordingMessageSink messages;
    ASSERT_TRUE(xls.ConvertType(messages));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Could not find the column Trunk_Lat_Tilt"});
    float value = 0;
    EXPECT_TRUE(xls.GetColumn(1)->GetValue(0, value));
    EXPECT_EQ(value, -1.5f);
    EXPECT_FALSE(xls.GetColumn(1)->GetValue(1, value));
    EXPECT_EQ(xls.GetHeaderRow(0)->m_strLine, "Version\t3");
}

// Trunk_Lat_Tilt_X does not count as Trunk_Lat_Tilt, so both lookups fail, trunk first and pelvis
// second. With nothing converted, ConvertType returns false and the version is left as it was.
TEST(CSKXlsWrite, ConvertType_ChangesNothing_WhenNeitherTiltIsThere)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nFrame\tTrunk_Lat_Tilt_X\r\n0\t1\r\n"));
    testing_support::RecordingMessageSink messages;
    EXPECT_FALSE(xls.ConvertType(messages));
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Could not find the column Trunk_Lat_Tilt",
                                        "Could not find the column Pelvis_Lat_Tilt"}));
    EXPECT_EQ(xls.GetVersion(), 2.0f);
    EXPECT_EQ(xls.GetFirstLine(), "Version\t2");
}

// Version 2.5 is treated as type 2 and converts to 3; version 3.7 is treated as type 3 and
// converts to 2. Version 1 disables the command: its text falls back to the default passed in, and
// ConvertType changes nothing.
TEST(CSKXlsWrite, ConvertType_FollowsTheVersionRanges)
{
    struct Case
    {
        const char *version;
        bool enabled;
        const char *text;
        float after;
    };
    const Case cases[] = {{"2.5", true, "Convert to Type 3", 3.0f},
                          {"3.7", true, "Convert to Type 2", 2.0f},
                          {"1", false, "&Convert Type", 1.0f}};
    for (const Case &c : cases) {
        CSKXls xls;
        ASSERT_TRUE(xls.Read(std::string("Version\t") + c.version + "\r\nTrunk_Lat_Tilt\r\n1\r\n"));
        EXPECT_EQ(CSKXls::ConvertTypeEnabled(xls.GetVersion()), c.enabled) << c.version;
        EXPECT_EQ(CSKXls::ConvertTypeText(xls.GetVersion(), "&Convert Type"), c.text);
        testing_support::RecordingMessageSink messages;
        EXPECT_EQ(xls.ConvertType(messages), c.enabled);
        EXPECT_EQ(xls.GetVersion(), c.after) << c.version;
    }
}

// The first line is not read as a header row here, since GetHeaderRows is 0. SetVersion changes
// GetFirstLine, yet the written file still starts with Version 2, and the second line is saved as
// values.
TEST(CSKXlsWrite, SetVersion_ChangesOnlyTheFirstLine_WhenNoVersionRowWasRead)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("v.xls", "Version\t2\r\n1\t2\r\n");
    CSKXls xls;
    ASSERT_TRUE(xls.Open(path));
    ASSERT_EQ(xls.GetHeaderRows(), 0);
    xls.SetVersion(3.0f);
    EXPECT_EQ(xls.GetFirstLine(), "Version\t3");
    testing_support::RecordingMessageSink messages;
    ASSERT_TRUE(xls.Write(path, messages));
    EXPECT_EQ(readFile(path), "Version\t2\r\n1.000\t2.000\r\n");
}

} // namespace
} // namespace strideko
