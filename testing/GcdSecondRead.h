// What a DST/GCD section of one reader's model shares with the same section read by another,
// independent reader (the programs' models against the viewer's): the checks that hold for any
// pair of models of the format.
#pragma once

#include "testing/GcdBuilder.h"
#include "testing/GcdSectionFacts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The title's parts, the dimensions and the average marks of two models of one section.
template <class Mine, class Theirs>
void expectSameSectionTitle(const Mine &mine, const Theirs &theirs)
{
    const GcdSectionFacts m = gcdSectionFacts(mine);
    const GcdSectionFacts t = gcdSectionFacts(theirs);
    EXPECT_EQ(m.header, t.header);
    EXPECT_EQ(m.name, t.name);
    EXPECT_EQ(m.key, t.key);
    EXPECT_EQ(m.text, t.text);
    EXPECT_EQ(m.dims, t.dims);
    EXPECT_EQ(m.average, t.average);
    EXPECT_EQ(m.filesAveraged, t.filesAveraged);
}

// Reads each of the given files and of gcdReadAlikeFiles() with a program's reader (a Reader's
// read(bytes), its model in gcd) and with the viewer's (a Viewer's Open(bytes)), checks the same
// header, average mark and count of sections, then check(reader, viewer) for the rest.
template <class Reader, class Viewer, class Check>
void readEachAlikeFile(std::vector<std::pair<const char *, std::string>> files, Check check)
{
    for (auto &file : gcdReadAlikeFiles())
        files.push_back(std::move(file));
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        Reader mine;
        ASSERT_TRUE(mine.read(bytes));
        Viewer viewer;
        viewer.SetFileName("test.gcd");
        ASSERT_TRUE(viewer.Open(bytes));
        EXPECT_EQ(mine.gcd.GetHeader(), viewer.GetHeader());
        EXPECT_EQ(mine.gcd.HasAverage(), viewer.HasAverage());
        ASSERT_EQ(mine.gcd.GetSections().size(), viewer.GetSections().size());
        check(mine, viewer);
    }
}

} // namespace testing_support
