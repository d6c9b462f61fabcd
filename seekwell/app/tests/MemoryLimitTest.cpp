// Find under a limit of the address space, in a child process with a time limit: it ends, with
// the files found or with its message, and does not wait for ever on a painting thread that
// could not be made.
#include "SeekwellTestSupport.h"

#include <QProcessEnvironment>

#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>

using namespace seekwell_test;

namespace {

// The process's address space now, in bytes (VmSize).
rlim_t AddressSpace()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    return 0;
}

// Room left for the search: the default stack of one thread, so that painting threads made after
// the limit cannot all be made.
constexpr rlim_t kRoom = 8u << 20;
constexpr int kCopies = 40;

class SeekwellMemoryLimit : public SeekwellTest
{
};

TEST_F(SeekwellMemoryLimit, FindUnderAnAddressSpaceLimit_Ends)
{
    if (KVQ_ADDRESS_SANITIZER)
        GTEST_SKIP() << "the sanitizers' own mappings do not fit an address-space limit";
    if (testing_support::childRole() != "limited") {
        const std::string corpus = CopyCorpus();
        if (corpus.empty())
            GTEST_SKIP() << "no corpus";
        for (int i = 0; i < kCopies; ++i)
            std::filesystem::copy_file(corpus + "/Vicon.c3d",
                                       corpus + "/copy" + std::to_string(i) + ".c3d");
        qputenv("KVQ_LIMITED_FIND_FOLDER", QByteArray::fromStdString(corpus));
        const testing_support::ChildRun run = testing_support::runThisTestInChild("limited", 60000);
        qunsetenv("KVQ_LIMITED_FIND_FOLDER");
        EXPECT_TRUE(run.normalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        return;
    }
    // The child: started with no limit, then limited before its windows are first painted.
    ASSERT_TRUE(Start());
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = AddressSpace() + kRoom;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    Main()->resize(1000, 700);
    Main()->show();
    Doc()->SetFolder(qEnvironmentVariable("KVQ_LIMITED_FIND_FOLDER"));
    const auto told = std::make_shared<bool>(false);
    testing_support::onNextModal([told](QWidget *modal) {
        *told = true;
        static_cast<QDialog *>(modal)->accept();
    });
    View()->OnFind();
    testing_support::processEvents();
    // Back to no limit for the end of the test and of the program.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(Main()->isEnabled());
    if (!*told) {
        EXPECT_GT(View()->m_pResults->GetItemCount(), kCopies);
    }
}

} // namespace
