// The search document: its filter file read and saved line for line, failed saves, the profile
// it starts from, and the sort of its results by each column both ways.
#include "seekwell/CSearchData.h"

#include "platform/base/Registry.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using seekwell::CFRecords;
using seekwell::CSearchData;
using testing_support::RecordingMessageSink;
using testing_support::ScopedConfigHome;
using testing_support::TempDir;

// Each case pairs the bytes on disk with the filter text an open must give: bare LF ends become
// CRLF, a missing final end is added, blank and comment lines stay, and an empty file opens to an
// empty filter.
struct FileCase
{
    const char *bytes;  // the file as found
    const char *filter; // the filter text it opens to
};

TEST(CSearchData, OpensEveryLineWithCrLf_WhenTheFileEndsLinesEitherWay)
{
    ScopedConfigHome config;
    TempDir dir;
    const FileCase cases[] = {
        {"EVENTS, 1\r\nGROUP, ANALOG\r\n", "EVENTS, 1\r\nGROUP, ANALOG\r\n"},
        {"EVENTS, 1\nGROUP, ANALOG\n", "EVENTS, 1\r\nGROUP, ANALOG\r\n"},
        {"EVENTS, 1\r\nGROUP, ANALOG", "EVENTS, 1\r\nGROUP, ANALOG\r\n"},
        {";Hip\r\n\r\nPARAM, POINT, RATE\r\n", ";Hip\r\n\r\nPARAM, POINT, RATE\r\n"},
        {"", ""},
    };
    for (const FileCase &c : cases) {
        const std::string path = dir.write("filter.txt", c.bytes);
        CSearchData doc;
        RecordingMessageSink messages;
        // Set before the open so the IsModified check below shows that a successful open clears
        // the flag, not that it was never set.
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnOpenDocument(path, messages));
        EXPECT_EQ(doc.m_strFilter, c.filter);
        EXPECT_FALSE(doc.IsModified());
        // A successful open reports nothing, even for an empty file.
        EXPECT_TRUE(messages.entries.empty());
    }
}

TEST(CSearchData, KeepsTheBytes_WhenSavedAndReopenedAgainAndAgain)
{
    ScopedConfigHome config;
    TempDir dir;
    const std::string path = dir.write("filter.txt", "EVENTS, 1\r\nGROUP, ANALOG\r\n");
    RecordingMessageSink messages;
    // Three rounds on one path: if open or save added a line end or a second \r, the bytes would
    // grow each round and the comparison below would catch it.
    for (int round = 0; round < 3; ++round) {
        CSearchData doc;
        ASSERT_TRUE(doc.OnOpenDocument(path, messages));
        // Marked changed before the save so the check after it shows that a successful save clears
        // the flag.
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(path, messages));
        EXPECT_FALSE(doc.IsModified()); // closing asks nothing
        EXPECT_EQ(testing_support::readFile(path), "EVENTS, 1\r\nGROUP, ANALOG\r\n");
    }
    EXPECT_TRUE(messages.entries.empty());
}

TEST(CSearchData, WritesEachLineEndAsCrLf_WhenTheEditGaveLfOrNoFinalEnd)
{
    ScopedConfigHome config;
    TempDir dir;
    RecordingMessageSink messages;
    // Save writes each bare LF as CRLF and leaves CRLF alone, so blank lines survive; unlike open
    // it adds no end to a last line that lacks one ("A\r\nB" stays as it is), and an empty filter
    // writes an empty file.
    const std::pair<const char *, const char *> cases[] = {
        {"A\nB\n", "A\r\nB\r\n"},
        {"A\r\nB", "A\r\nB"},
        {"A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n"},
        {"", ""},
    };
    for (const auto &[filter, bytes] : cases) {
        CSearchData doc;
        doc.m_strFilter = filter;
        // Every case saves to the same out.txt, and each comparison expects only that case's bytes
        // there.
        ASSERT_TRUE(doc.OnSaveDocument(dir.file("out.txt"), messages));
        EXPECT_EQ(testing_support::readFile(dir.file("out.txt")), bytes);
    }
}

TEST(CSearchData, ReportsCouldNotOpen_WhenTheFilterFileIsMissing)
{
    ScopedConfigHome config;
    TempDir dir;
    CSearchData doc;
    RecordingMessageSink messages;
    const std::string path = dir.file("missing.txt");
    EXPECT_FALSE(doc.OnOpenDocument(path, messages));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Could not open " + path});
}

TEST(CSearchData, ReportsCouldNotOpenAndKeepsTheOldFile_WhenTheFolderIsReadOnly)
{
    // Root passes permission checks, so the save would succeed and the test could not show a
    // failure.
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    ScopedConfigHome config;
    TempDir dir;
    const std::string folder = dir.file("ro");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = dir.write("ro/filter.txt", "GROUP, OLD\r\n");
    // A file the user may write would be saved in place; this one is the user's to read only.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // With both the file and its folder read-only, nothing can be written or created there; the
    // report is "Could not open", not "Could not save".
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    CSearchData doc;
    doc.m_strFilter = "GROUP, NEW\r\n";
    doc.SetModifiedFlag();
    RecordingMessageSink messages;
    EXPECT_FALSE(doc.OnSaveDocument(path, messages));
    // Write access comes back before any check, so an early return from a failed assertion still
    // leaves a folder the temporary directory can remove.
    chmod(folder.c_str(), 0755);
    // A failed save leaves the document marked changed, so closing it still asks.
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, "Could not open " + path);
    EXPECT_EQ(testing_support::readFile(path), "GROUP, OLD\r\n");
}

TEST(CSearchData, KeepsTheOldFileAndStaysModified_WhenAWriteFails)
{
    ScopedConfigHome config;
    TempDir dir;
    const std::string path = dir.write("filter.txt", "GROUP, OLD\r\n");
    CSearchData doc;
    // 65,536 bytes against the 4,096-byte limit set below, so the write must fail partway.
    doc.m_strFilter = std::string(64 * 1024, 'x'); // more than the file size limit below
    doc.SetModifiedFlag();
    RecordingMessageSink messages;
    // Writes past 4 KiB fail (EFBIG) for this process, also for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, which an unprivileged process may do and may raise back to
    // the old value afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = doc.OnSaveDocument(path, messages);
    // Restored before any assertion, so an early return cannot leave the limit on the rest of the
    // test run.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(messages.entries.size(), 1u);
    // rfind at position 0 is a prefix test: the message starts with this text and may carry more
    // after it.
    EXPECT_EQ(messages.entries[0].text.rfind("Could not save " + path, 0), 0u);
    // The target keeps its old contents after the failed write.
    EXPECT_EQ(testing_support::readFile(path), "GROUP, OLD\r\n");
}

TEST(CSearchData, ReportsTheFailureAndStaysModified_WhenTheTargetIsAFolder)
{
    ScopedConfigHome config;
    TempDir dir;
    CSearchData doc;
    doc.m_strFilter = "GROUP, NEW\r\n";
    doc.SetModifiedFlag();
    RecordingMessageSink messages;
    // A folder cannot be replaced by a file.
    const std::string target = dir.file("folder.txt");
    // A directory already stands at the target path, so the save must fail and leave it as a
    // directory.
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    EXPECT_FALSE(doc.OnSaveDocument(target, messages));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(messages.entries.size(), 1u);
    struct stat st
    {
    };
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(CSearchData, TakesSortAndFolderFromTheProfile_WhenCreated)
{
    ScopedConfigHome config;
    using platform::Hive;
    using platform::Registry;
    {
        // With an empty profile a new document sorts by column 0 ascending and has no folder;
        // OnNewDocument takes the title it is given.
        CSearchData doc;
        EXPECT_EQ(doc.m_nSortColumn, 0);
        EXPECT_TRUE(doc.m_bSortAscending);
        ASSERT_TRUE(doc.OnNewDocument("Search1"));
        EXPECT_EQ(doc.m_strDefaultTitle, "Search1");
        EXPECT_EQ(doc.m_strFolder, "");
    }
    // 258 is 256 + 2; only its low 8 bits, 2, become the sort column.
    ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, seekwell::kSettingsKey, "SortColumn", 258));
    // A SortOrder of 0 makes the sort descending.
    ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, seekwell::kSettingsKey, "SortOrder", 0));
    ASSERT_TRUE(
        Registry::setString(Hive::CurrentUser, seekwell::kSettingsKey, "LastDir", "/data/"));
    CSearchData doc;
    // The sort settings are in place right after construction; the folder is checked only once
    // OnNewDocument has run.
    EXPECT_EQ(doc.m_nSortColumn, 2); // the low 8 bits
    EXPECT_FALSE(doc.m_bSortAscending);
    ASSERT_TRUE(doc.OnNewDocument("Search2"));
    EXPECT_EQ(doc.m_strFolder, "/data/");
}

// Builds a record with a valid status; the path joins folder and name with "/", and size, created
// and modified time feed sort columns 2, 3 and 4.
CFRecords record(std::string name, std::string folder, std::int64_t size, std::int64_t created,
                 std::int64_t modified)
{
    CFRecords r;
    r.m_strName = std::move(name);
    r.m_strFolder = std::move(folder);
    r.m_strPath = r.m_strFolder + "/" + r.m_strName;
    r.m_status.m_size = size;
    r.m_status.m_ctime = created;
    r.m_status.m_mtime = modified;
    r.m_bStatusValid = true;
    return r;
}

// Record names in the document's current order, for comparing a sort's result.
std::vector<std::string> names(const CSearchData &doc)
{
    std::vector<std::string> out;
    for (const CFRecords &r : doc.m_arRecords)
        out.push_back(r.m_strName);
    return out;
}

struct SortCase
{
    int column;
    bool ascending;
    std::vector<std::string> order;
};

TEST(CSearchData, SortsByEachColumnBothWays_WhenAsked)
{
    ScopedConfigHome config;
    using V = std::vector<std::string>;
    // Columns 0 to 4 sort by name, folder, size, created and modified time. Names compare byte by
    // byte, so "A" (0x41) precedes "a" (0x61) and "b"; folders B, C, D give b, A, a; sizes 10, 20,
    // 30 give b, a, A; created 100, 200, 300 give a, A, b; modified 100, 200, 300 give A, b, a.
    // Columns 9 and -1 keep the order of adding.
    const SortCase cases[] = {
        {0, true, V{"A.c3d", "a.c3d", "b.c3d"}}, // bytes: upper case first
        {0, false, V{"b.c3d", "a.c3d", "A.c3d"}},
        {1, true, V{"b.c3d", "A.c3d", "a.c3d"}},
        {1, false, V{"a.c3d", "A.c3d", "b.c3d"}},
        {2, true, V{"b.c3d", "a.c3d", "A.c3d"}}, // 10, 20, 30
        {2, false, V{"A.c3d", "a.c3d", "b.c3d"}},
        {3, true, V{"a.c3d", "A.c3d", "b.c3d"}},
        {3, false, V{"b.c3d", "A.c3d", "a.c3d"}},
        {4, true, V{"A.c3d", "b.c3d", "a.c3d"}},
        {4, false, V{"a.c3d", "b.c3d", "A.c3d"}},
        {9, true, V{"b.c3d", "A.c3d", "a.c3d"}}, // another column keeps the found order
        {-1, false, V{"b.c3d", "A.c3d", "a.c3d"}},
    };
    for (const SortCase &c : cases) {
        CSearchData doc;
        // Added in the order b, A, a, which columns outside 0 to 4 leave as it is.
        doc.AddRecord(record("b.c3d", "/data/B", 10, 300, 200));
        doc.AddRecord(record("A.c3d", "/data/C", 30, 200, 100));
        doc.AddRecord(record("a.c3d", "/data/D", 20, 100, 300));
        doc.m_nSortColumn = c.column;
        doc.m_bSortAscending = c.ascending;
        doc.SortRecords();
        EXPECT_EQ(names(doc), c.order) << "column " << c.column << (c.ascending ? " up" : " down");
        // The count stays 3: sorting neither drops nor repeats a record.
        EXPECT_EQ(doc.m_nRecords, 3);
    }
}

TEST(CSearchData, SortsFilesOf2GbAndMoreBySize_WhenSizesPassA32BitNumber)
{
    ScopedConfigHome config;
    CSearchData doc;
    // 3 << 30 is 3,221,225,472 bytes, past the largest signed 32-bit value 2,147,483,647; it must
    // still sort after 1,024.
    doc.AddRecord(record("big.c3d", "/d", std::int64_t(3) << 30, 0, 0));
    doc.AddRecord(record("small.c3d", "/d", 1024, 0, 0));
    doc.m_nSortColumn = 2;
    doc.m_bSortAscending = true;
    doc.SortRecords();
    EXPECT_EQ(names(doc), (std::vector<std::string>{"small.c3d", "big.c3d"}));
    // ClearRecords empties both the array and its count.
    doc.ClearRecords();
    EXPECT_EQ(doc.m_nRecords, 0);
    EXPECT_TRUE(doc.m_arRecords.empty());
}

TEST(CFRecords, ExchangesAllMembers_WhenSwapped)
{
    CFRecords a = record("a.c3d", "/x", 1, 2, 3);
    CFRecords b = record("b.c3d", "/y", 4, 5, 6);
    // Only b is marked invalid, so the flag arriving in a shows that Swap exchanges it too.
    b.m_bStatusValid = false;
    a.Swap(b);
    EXPECT_EQ(a.m_strName, "b.c3d");
    EXPECT_EQ(a.m_strFolder, "/y");
    EXPECT_EQ(a.m_strPath, "/y/b.c3d");
    EXPECT_EQ(a.m_status.m_size, 4);
    EXPECT_FALSE(a.m_bStatusValid);
    EXPECT_EQ(b.m_strName, "a.c3d");
    EXPECT_TRUE(b.m_bStatusValid);
}

} // namespace
