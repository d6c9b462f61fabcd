// The analysis of collected files: matches become records in file order, unreadable files are
// skipped without a step, Cancel keeps what was found.
#include "seekwell/AnalyzeFiles.h"

#include "seekwell/CFRecords.h"
#include "seekwell/CSearchData.h"
#include "seekwell/tests/SeekwellFixtures.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using seekwell::CFRecords;
using seekwell::CSearchData;
using testing_support::RecordingProgress;

// Four files are written into one temporary folder. Members are built in the order they are
// declared, so dir must stay first because every write goes into it. The files vector holds their
// paths in that order, which the later tests count on: the standard fixture, the empty fixture, a
// short text that is not a C3D file, and the fixture that has the label RHEE.
struct Folder
{
    testing_support::TempDir dir;
    std::string match1 = dir.write("walk1.c3d", seekwell_test::standardFixture().build());
    std::string other = dir.write("static.C3D", seekwell_test::emptyFixture().build());
    std::string broken = dir.write("broken.c3d", "not a C3D file at all, too short?");
    std::string match2 = dir.write("walk2.c3d", seekwell_test::standardFixture({"RHEE"}).build());
    std::vector<std::string> files{match1, other, broken, match2};
};

// The callback captures doc by reference, so doc must outlive the analysis that calls it.
std::function<void(CFRecords &&)> addTo(CSearchData &doc)
{
    return [&doc](CFRecords &&r) { doc.AddRecord(std::move(r)); };
}

// Two of the four files pass the two filter lines, and their records follow file order. The broken
// file is the third path, at index 2. It gets its "Analyzing" text, but it is missing from the
// positions, which jump from 1 to 3.
TEST(AnalyzeFiles, RecordsTheMatchesInFileOrder_WhenSomeFilesFailOrCannotBeRead)
{
    testing_support::ScopedConfigHome config;
    Folder folder;
    CSearchData doc;
    RecordingProgress progress;
    seekwell::AnalyzeFiles(folder.files, {";walking trials", "GROUP, POINT"}, progress, addTo(doc));
    ASSERT_EQ(doc.m_nRecords, 2);
    EXPECT_EQ(doc.m_arRecords[1].m_strName, "walk2.c3d");
    const CFRecords &first = doc.m_arRecords[0];
    EXPECT_EQ(first.m_strPath, folder.match1);
    EXPECT_EQ(first.m_strFolder, folder.dir.path());
    EXPECT_TRUE(first.m_bStatusValid);
    EXPECT_EQ(first.m_status.m_size, std::int64_t(testing_support::readFile(folder.match1).size()));
    EXPECT_GT(first.m_status.m_mtime, 0);
    EXPECT_GT(first.m_status.m_ctime, 0);
    // Every file is announced; the unreadable one gets no step, position or poll.
    ASSERT_EQ(progress.textsSet.size(), 4u);
    EXPECT_EQ(progress.textsSet[2], "Analyzing File " + folder.broken);
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(progress.polls, 3);
}

// With no filter lines, each file that reads becomes a record. Only the broken file is left out,
// giving 3 of 4.
TEST(AnalyzeFiles, ListsEveryReadableFile_WhenTheFilterHasNoLines)
{
    testing_support::ScopedConfigHome config;
    Folder folder;
    CSearchData doc;
    RecordingProgress progress;
    seekwell::AnalyzeFiles(folder.files, {}, progress, addTo(doc));
    EXPECT_EQ(doc.m_nRecords, 3);
}

// The cancel comes on the second poll. By then the first two files have been recorded, and the
// third is never announced.
TEST(AnalyzeFiles, KeepsTheRecordsFoundSoFar_WhenCancelIsPressed)
{
    testing_support::ScopedConfigHome config;
    Folder folder;
    CSearchData doc;
    RecordingProgress progress;
    progress.cancelAtPoll = 2;
    seekwell::AnalyzeFiles(folder.files, {}, progress, addTo(doc));
    ASSERT_EQ(doc.m_nRecords, 2);
    EXPECT_EQ(doc.m_arRecords[1].m_strName, "static.C3D");
    EXPECT_EQ(progress.textsSet.size(), 2u); // no further file is analysed
}

// FromPath splits the name and the folder even when the file is missing, and it leaves the status
// zero and marked invalid. A file at the root gets an empty folder.
TEST(CFRecords, LeavesTheStatusZero_WhenTheFileIsGone)
{
    const CFRecords r = CFRecords::FromPath("/nonexistent/folder/gone.c3d");
    EXPECT_EQ(r.m_strName, "gone.c3d");
    EXPECT_EQ(r.m_strFolder, "/nonexistent/folder");
    EXPECT_FALSE(r.m_bStatusValid);
    EXPECT_EQ(r.m_status.m_size, 0);
    EXPECT_EQ(r.m_status.m_mtime, 0);
    EXPECT_EQ(CFRecords::FromPath("/top.c3d").m_strFolder, "");
}

} // namespace
