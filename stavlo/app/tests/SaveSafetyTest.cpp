// Saving and opening when something goes wrong outside the program: a file-size limit during a
// save, and a file that an earlier save, killed part-way, left incomplete.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "kinora/models/CGcdData.h"
#include "platform/base/FileIO.h"
#include "testing/FailingAllocations.h"
#include "testing/TestSupport.h"
#include "testing/TornFile.h"

#include <sys/resource.h>

using namespace stavlo;
using namespace stavlo_test;
using platform::TRUE;
using testing_support::readFile;

namespace {

// Saves that fail: the walk file opened and one value changed.
class StavloSaveTest : public StavloTest
{
protected:
    CDstDoc *OpenWithAnEdit(const std::string &path)
    {
        CDstDoc *doc = Open(path);
        if (!doc)
            return nullptr;
        doc->GetGcd().GetSections()[1]->SetValue(0, 0, "42");
        doc->SetModifiedFlag(TRUE);
        m_messages.entries.clear();
        return doc;
    }
};

} // namespace

// In the test's own process: a forked child of a program that has painted cannot paint.
TEST_F(StavloSaveTest, SaveUnderAFileSizeLimit_SaysSoAndKeepsTheProgramAndTheEdits)
{
    ASSERT_TRUE(Start());
    // The program's start-up state: a file-size limit fails a write instead of ending the
    // program (SIGXFSZ).
    struct sigaction current
    {
    };
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &current), 0);
    ASSERT_EQ(current.sa_handler, SIG_IGN);
    const std::string path = WalkFile();
    const std::string old = readFile(path);
    CDstDoc *doc = OpenWithAnEdit(path);
    ASSERT_NE(doc, nullptr);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const rlimit limit{old.size() / 2, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = doc->DoFileSave() != platform::FALSE;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_FALSE(written);
    // Still running, the document still changed and still holding the edit.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FLOAT_EQ(doc->GetGcd().GetSections()[1]->GetValue(0, 0), 42.0f);
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"Could not write " + path +
                                       ": the file could not be written completely (the disk "
                                       "may be full)"});
    EXPECT_TRUE(readFile(path) == old);
    EXPECT_EQ(testing_support::entriesIn(m_dir.path()), 1u);
}

TEST_F(StavloTest, OpenAfterASaveKilledPartWay_RestoresTheFileAndSaysSoOnce)
{
    ASSERT_TRUE(Start());
    // A file the user may write in a folder the user may not, torn by a save in place killed
    // part-way. The program opens it as the user whose save it was (the test's own user here: a
    // forked child of a program that has painted cannot paint).
    const std::string old = readFile(WalkFile());
    const testing_support::TornFile file("walk.gcd", old, "#!DST-2.0 short\r\n");
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    const std::string &path = file.path;
    EXPECT_TRUE(readFile(path).starts_with("#!DST-2.0 short\r\n"));
    m_messages.entries.clear();
    CDstDoc *doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{
                  path + " was not saved completely; its previous contents were restored"});
    EXPECT_EQ(doc->GetGcd().GetSections().size(), 3u);
    doc->OnCloseDocument();
    m_messages.entries.clear();
    EXPECT_NE(Open(path), nullptr);
    EXPECT_TRUE(m_messages.texts().empty()); // told once
    EXPECT_TRUE(readFile(path) == old);
    EXPECT_EQ(file.leftInCache(), 0u);
}

// File > Save chosen in the menu while every request of a mebibyte and more is refused (the save's
// output buffer is one): the save fails whole with its message, the program goes on, the document
// is still modified with its edit, and the file is as it was; the next save writes it.
TEST_F(StavloSaveTest, SaveWithLargeAllocationsRefused_KeepsTheProgramAndTheEdits)
{
    ASSERT_TRUE(Start());
    const std::string path = WalkFile();
    const std::string old = readFile(path);
    CDstDoc *doc = OpenWithAnEdit(path);
    ASSERT_NE(doc, nullptr);
    {
        const auto refused = testing_support::FailingAllocations::FromSize(std::size_t(1) << 20);
        EXPECT_TRUE(testing_support::chooseMenuCommand(*Main(), platform::ID_FILE_SAVE));
        testing_support::processEvents();
        EXPECT_TRUE(testing_support::FailingAllocations::Failed());
    }
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Not enough memory to save " + path});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FLOAT_EQ(doc->GetGcd().GetSections()[1]->GetValue(0, 0), 42.0f);
    EXPECT_TRUE(doc->GetGcd().GetSections()[1]->AreLinesStale());
    EXPECT_TRUE(readFile(path) == old);
    EXPECT_EQ(testing_support::entriesIn(m_dir.path()), 1u);

    m_messages.entries.clear();
    EXPECT_TRUE(testing_support::chooseMenuCommand(*Main(), platform::ID_FILE_SAVE));
    testing_support::processEvents();
    EXPECT_TRUE(m_messages.texts().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(readFile(path), old);
}
