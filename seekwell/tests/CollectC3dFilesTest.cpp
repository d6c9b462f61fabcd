// The folder walk: which entries are C3D files, letter case, recursion and its order, and
// folder trees that would make a careless walk hang.
#include "seekwell/CollectC3dFiles.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

using seekwell::CollectC3dFiles;
namespace fs = std::filesystem;

namespace {

// Writes a small file, making its folders first.
void Write(const testing_support::TempDir &dir, const std::string &name)
{
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    dir.write(name, "x");
}

std::vector<std::string> Names(const std::vector<std::string> &paths, const std::string &root)
{
    std::vector<std::string> names;
    for (const std::string &p : paths)
        names.push_back(p.substr(root.size() + 1));
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(CollectC3dFilesTest, TakesC3dFilesInAnyCase_AndWalksSubfoldersOnlyWhenAsked)
{
    testing_support::TempDir dir;
    for (const char *name :
         {"trial.c3d", "TRIAL.C3D", "Trial.C3d", "trial.c3d.bak", "trial.c3", "notes.txt",
          "sub/inner.c3d", "sub/deeper/deep.C3D", "walk.c3d/in_folder.c3d"})
        Write(dir, name);
    struct Case
    {
        bool recurse;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"TRIAL.C3D", "Trial.C3d", "trial.c3d"}},
        {true,
         {"TRIAL.C3D", "Trial.C3d", "sub/deeper/deep.C3D", "sub/inner.c3d", "trial.c3d",
          "walk.c3d/in_folder.c3d"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> files;
        CollectC3dFiles(dir.path(), files, c.recurse);
        EXPECT_EQ(Sorted(Names(files, dir.path())), c.expected) << "recurse " << c.recurse;
    }
}

TEST(CollectC3dFilesTest, WalkIsDepthFirst_ASubfoldersFilesEnterWhereItIsListed)
{
    testing_support::TempDir dir;
    Write(dir, "a/1.c3d");
    Write(dir, "a/2.c3d");
    Write(dir, "a/b/3.c3d");
    Write(dir, "top.c3d");
    std::vector<std::string> files;
    CollectC3dFiles(dir.path() + "/", files, true); // a trailing separator is not doubled
    const std::vector<std::string> names = Names(files, dir.path());
    ASSERT_EQ(names.size(), 4u);
    // Whatever order the file system lists them in, the files of a/ (with a/b/) are together.
    auto first = std::find_if(names.begin(), names.end(),
                              [](const std::string &n) { return n.rfind("a/", 0) == 0; });
    ASSERT_NE(first, names.end());
    EXPECT_TRUE(
        std::all_of(first, first + 3, [](const std::string &n) { return n.rfind("a/", 0) == 0; }));
    EXPECT_EQ(std::count(names.begin(), names.end(), "top.c3d"), 1);
}

TEST(CollectC3dFilesTest, FoldersThatGiveNothing)
{
    testing_support::TempDir dir;
    dir.write("readme.txt", "x");
    for (const std::string &folder : {std::string(), dir.path(), dir.file("missing")}) {
        std::vector<std::string> files;
        CollectC3dFiles(folder, files, true);
        EXPECT_TRUE(files.empty()) << "'" << folder << "'";
    }
}

// A link back up the tree and a pipe named like a C3D file: the walk ends and lists only the
// real files (a link to a file counts as that file).
TEST(CollectC3dFilesTest, LinkLoopAndPipe_WalkEndsWithTheRealFiles)
{
    testing_support::ScopedAlarm alarm(20);
    testing_support::TempDir dir;
    Write(dir, "real.c3d");
    Write(dir, "sub/inner.c3d");
    fs::create_directory_symlink(dir.path(), dir.file("sub/loop"));
    fs::create_symlink(dir.file("real.c3d"), dir.file("sub/alias.c3d"));
    testing_support::makeFifo(dir, "x.c3d");
    std::vector<std::string> files;
    CollectC3dFiles(dir.path(), files, true);
    EXPECT_EQ(Sorted(Names(files, dir.path())),
              (std::vector<std::string>{"real.c3d", "sub/alias.c3d", "sub/inner.c3d"}));
}

} // namespace
