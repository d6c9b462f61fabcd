// Which files are trusted: the file, its folders from "/" down and the links on the way must be
// the user's or root's, and no one else may change them.
#include "platform/base/TrustedPath.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::TrustCheck;
using platform::TrustProblem;

namespace {

// The owner the root-only cases give their files, folders and link, so that they belong to a user
// who is neither root nor the one running the test.
constexpr uid_t kNobody = 65534;

// Creates the folder and any missing parents, then sets the mode of the last one only; chmod after
// creation keeps the umask from clearing the write bits the open folders need.
std::string makeFolder(const std::string &path, mode_t mode)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
    return path;
}

// Writes "contents of " and the path, so the read at the end can tell which file a descriptor
// reached; the mode is set after creation so the umask cannot drop bits, e.g. 0664 under a umask
// of 022 would otherwise give 0644 and the group case would pass.
std::string makeFile(const std::string &path, mode_t mode)
{
    std::ofstream(path) << "contents of " << path;
    ::chmod(path.c_str(), mode);
    return path;
}

// The link holds target as written, so a relative target is resolved from the link's folder; the
// link's own path is returned, not the target's.
std::string makeLink(const std::string &target, const std::string &path)
{
    fs::create_symlink(target, path);
    return path;
}

} // namespace

TEST(TrustedPath, TheFileItsFoldersAndTheLinksOnTheWay)
{
    testing_support::TempDir dir;
    testing_support::ScopedAlarm alarm(20); // a named pipe must not be waited on
    // Canonical so that the folders above the test's own carry no link; the expected paths are
    // built from it and must equal the path the check names.
    const std::string top = fs::canonical(dir.path()).string();
    const std::string priv = makeFolder(top + "/priv", 0755);
    const std::string file = makeFile(priv + "/file", 0644);
    makeFolder(priv + "/sub", 0755);
    const std::string open = makeFolder(top + "/open", 0777);
    // World-writable with the sticky bit: the cases expect the user's entries in it to pass and,
    // as root, another user's entries to fail naming this folder.
    const std::string sticky = makeFolder(top + "/sticky", 01777);
    // A private folder below an open one, to show that every folder from "/" down is judged, not
    // just the nearest.
    makeFolder(open + "/closed", 0755);
    makeFolder(sticky + "/mine", 0700);

    struct Case
    {
        const char *name;
        std::string path;
        TrustProblem problem;
        std::string problemPath; // the path the check names
    };
    // The make calls in these initializers run while the vector is built, so every file and link
    // exists before the first check; for the relative link, "../../priv/./file" read from priv/sub
    // climbs to top and lands on file.
    std::vector<Case> cases = {
        {"a private file", file, TrustProblem::None, file},
        {"an absolute path with . and ..", priv + "/./sub/../file", TrustProblem::None, file},
        {"a relative path", "priv/file", TrustProblem::NotAbsolute, "priv/file"},
        {"a missing file", priv + "/missing", TrustProblem::NotFound, priv + "/missing"},
        {"a folder", priv + "/sub", TrustProblem::NotRegular, priv + "/sub"},
        {"the root folder", "/", TrustProblem::NotRegular, "/"},
        {"a named pipe", testing_support::makeFifo(dir, "priv/fifo"), TrustProblem::NotRegular,
         priv + "/fifo"},
        {"a file group may write", makeFile(priv + "/group", 0664), TrustProblem::UntrustedFile,
         priv + "/group"},
        {"a file others may write", makeFile(priv + "/others", 0646), TrustProblem::UntrustedFile,
         priv + "/others"},
        {"a file in a folder others may write", makeFile(open + "/file", 0644),
         TrustProblem::UntrustedFolder, open},
        {"a private folder below one others may write", makeFile(open + "/closed/file", 0644),
         TrustProblem::UntrustedFolder, open},
        {"the user's folder in a sticky folder", makeFile(sticky + "/mine/file", 0644),
         TrustProblem::None, sticky + "/mine/file"},
        {"the user's link in a sticky folder", makeLink(file, sticky + "/link"), TrustProblem::None,
         file},
        {"a link in a private folder", makeLink(file, priv + "/link"), TrustProblem::None, file},
        {"a relative link", makeLink("../../priv/./file", priv + "/sub/link"), TrustProblem::None,
         file},
        {"a link in a folder others may write", makeLink(file, open + "/link"),
         TrustProblem::UntrustedFolder, open},
        {"a link through a link in a folder others may write",
         makeLink(open + "/link", priv + "/indirect"), TrustProblem::UntrustedFolder, open},
        {"a link to a file in a folder others may write",
         makeLink(open + "/closed/file", priv + "/outward"), TrustProblem::UntrustedFolder, open},
        {"a link to a missing file", makeLink(priv + "/missing", priv + "/dangling"),
         TrustProblem::NotFound, priv + "/missing"},
        {"a link to itself", makeLink(priv + "/loop", priv + "/loop"), TrustProblem::TooManyLinks,
         priv + "/loop"},
    };
    // Giving files to another owner with chown needs root, so these four cases run only as root.
    if (::geteuid() == 0) {
        const std::string foreignFile = makeFile(priv + "/foreign", 0644);
        ASSERT_EQ(::chown(foreignFile.c_str(), kNobody, kNobody), 0);
        cases.push_back(
            {"another user's file", foreignFile, TrustProblem::UntrustedFile, foreignFile});
        const std::string foreignFolder = makeFolder(top + "/foreign", 0755);
        makeFile(foreignFolder + "/file", 0644);
        ASSERT_EQ(::chown(foreignFolder.c_str(), kNobody, kNobody), 0);
        cases.push_back({"another user's folder", foreignFolder + "/file",
                         TrustProblem::UntrustedFolder, foreignFolder});
        const std::string theirs = makeFolder(sticky + "/theirs", 0755);
        makeFile(theirs + "/file", 0644);
        ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
        cases.push_back({"another user's folder in a sticky folder", theirs + "/file",
                         TrustProblem::UntrustedFolder, sticky});
        const std::string theirLink = makeLink(file, sticky + "/their-link");
        // lchown changes the link itself, leaving the file it leads to the user's.
        ASSERT_EQ(::lchown(theirLink.c_str(), kNobody, kNobody), 0);
        cases.push_back({"another user's link in a sticky folder", theirLink,
                         TrustProblem::UntrustedFolder, sticky});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrustCheck check;
        const int fd = platform::openTrustedFile(c.path, check);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.path, c.problemPath);
        // Both entry points must agree: isTrustedFile passes exactly when openTrustedFile reports
        // no problem.
        EXPECT_EQ(platform::isTrustedFile(c.path), c.problem == TrustProblem::None);
        if (c.problem != TrustProblem::None) {
            EXPECT_EQ(fd, -1);
            continue;
        }
        // The descriptor reads the file the check reached.
        ASSERT_GE(fd, 0);
        char bytes[256];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        ::close(fd);
        ASSERT_GT(n, 0);
        // Each file's content names the path it was made at, so for a link case such as "a link in
        // a private folder" the bytes read must be those of file, the target, not anything at the
        // link's path.
        EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(n)), "contents of " + c.problemPath);
    }
}
