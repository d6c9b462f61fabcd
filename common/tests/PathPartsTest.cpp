// Path parts of Linux paths.
#include "common/PathParts.h"

#include <gtest/gtest.h>

#include <string>

// The directory runs up to and including the last '/'. The extension starts at the last '.' of the
// remaining name, unless that '.' is the name's first byte (".profile", ".", ".."), in which case
// there is none. A trailing '.' is an extension of its own, and a path ending in '/' has an empty
// name.
TEST(PathParts, Split_TableOfLinuxPaths)
{
    struct Case
    {
        const char *path;
        const char *dir;
        const char *name;
        const char *ext;
    } const cases[] = {
        {"/data/walk01.c3d", "/data/", "walk01", ".c3d"},
        {"/home/u/Trials/walk01.GCD", "/home/u/Trials/", "walk01", ".GCD"},
        {"walk01.c3d", "", "walk01", ".c3d"},
        {"walk01", "", "walk01", ""},
        {"/data/walk01", "/data/", "walk01", ""},
        {"/walk.c3d", "/", "walk", ".c3d"},
        {"a.tar.gz", "", "a.tar", ".gz"},
        {"name.", "", "name", "."},
        {"/home/u/.profile", "/home/u/", ".profile", ""},
        {"/home/u/.config.ini", "/home/u/", ".config", ".ini"},
        {"/data/trials/", "/data/trials/", "", ""},
        {"/data/v1.2/walk", "/data/v1.2/", "walk", ""},
        {"rel/dir//x.dst", "rel/dir//", "x", ".dst"},
        {"/up/..", "/up/", "..", ""},
        {".", "", ".", ""},
        {"C:\\data\\walk01.c3d", "", "C:\\data\\walk01", ".c3d"}, // "\" is a name byte on Linux
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        // Each failure is tagged with its path, since one loop covers all cases.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(common::SplitPathDir(c.path), c.dir);
        EXPECT_EQ(common::SplitPathName(c.path), c.name);
        EXPECT_EQ(common::SplitPathExt(c.path), c.ext);
        // On Linux no path has a drive part, not even one starting with "C:".
        EXPECT_EQ(common::SplitPathDrive(c.path), "");
        // The three parts must rebuild the path byte for byte, so no '/' or '.' is dropped or held
        // by two parts.
        EXPECT_EQ(common::SplitPathDir(c.path) + common::SplitPathName(c.path) +
                      common::SplitPathExt(c.path),
                  c.path);
    }
}
