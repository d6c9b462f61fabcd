// What a DST/GCD section of one reader's model shares with the same section read by another,
// independent reader (the programs' models against the viewer's): the checks that hold for any
// pair of models of the format.
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// The title's parts, the dimensions and the average marks of two models of one section.
template <class Mine, class Theirs>
void expectSameSectionTitle(const Mine &mine, const Theirs &theirs)
{
    EXPECT_EQ(mine.m_strHeader, theirs.m_strHeader);
    EXPECT_EQ(mine.m_strName, theirs.m_strName);
    EXPECT_EQ(mine.m_strKey, theirs.m_strKey);
    EXPECT_EQ(mine.m_bText, theirs.m_bText);
    EXPECT_EQ(mine.m_arDims, theirs.m_arDims);
    EXPECT_EQ(mine.m_bAverage, theirs.m_bAverage);
    EXPECT_EQ(mine.m_nFilesAveraged, theirs.m_nFilesAveraged);
}

} // namespace testing_support
