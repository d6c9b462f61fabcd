// What a group or parameter of one C3D reader's model shares with the same record read by
// another, independent reader (Kestrum's engine against the viewer's model, or one engine against
// another after a save): the checks that hold for any pair of models of the format.
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// The name, number, lock and description of two models of one group.
template <class Mine, class Theirs> void expectSameGroup(const Mine &mine, const Theirs &theirs)
{
    EXPECT_EQ(mine.m_strName, theirs.m_strName);
    EXPECT_EQ(mine.m_nNumber, theirs.m_nNumber);
    EXPECT_EQ(mine.m_bLocked, theirs.m_bLocked);
    EXPECT_EQ(mine.m_strDescription, theirs.m_strDescription);
}

// The name, type, dimensions, lock and description of two models of one parameter.
template <class Mine, class Theirs>
void expectSameParameterHead(const Mine &mine, const Theirs &theirs)
{
    EXPECT_EQ(mine.m_strName, theirs.m_strName);
    EXPECT_EQ(mine.m_nType, theirs.m_nType);
    EXPECT_EQ(mine.m_pDims, theirs.m_pDims);
    EXPECT_EQ(mine.m_bLocked, theirs.m_bLocked);
    EXPECT_EQ(mine.m_strDescription, theirs.m_strDescription);
}

} // namespace testing_support
