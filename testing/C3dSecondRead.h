// What a group or parameter of one C3D reader's model shares with the same record read by
// another, independent reader (Kestrum's engine against the viewer's model, or one engine against
// another after a save): the checks that hold for any pair of models of the format.
#pragma once

#include <gtest/gtest.h>

#include <tuple>

namespace testing_support {

// The name, number, lock and description of two models of one group.
template <class Mine, class Theirs> void expectSameGroup(const Mine &mine, const Theirs &theirs)
{
    EXPECT_EQ(mine.m_strName, theirs.m_strName);
    EXPECT_EQ(mine.m_nNumber, theirs.m_nNumber);
    EXPECT_EQ(mine.m_bLocked, theirs.m_bLocked);
    EXPECT_EQ(mine.m_strDescription, theirs.m_strDescription);
}

// The head of a parameter, read through the model's accessors where it keeps its fields
// private.
template <class P> auto parameterHead(const P &p)
{
    if constexpr (requires { p.GetName(); })
        return std::make_tuple(p.GetName(), int{p.GetType()}, p.GetDims(), bool{p.IsLocked()},
                               p.GetDescription());
    else
        return std::make_tuple(p.m_strName, int{p.m_nType}, p.m_pDims, bool{p.m_bLocked},
                               p.m_strDescription);
}

// The name, type, dimensions, lock and description of two models of one parameter.
template <class Mine, class Theirs>
void expectSameParameterHead(const Mine &mine, const Theirs &theirs)
{
    const auto [name, type, dims, locked, description] = parameterHead(mine);
    const auto [theirName, theirType, theirDims, theirLocked, theirDescription] =
        parameterHead(theirs);
    EXPECT_EQ(name, theirName);
    EXPECT_EQ(type, theirType);
    EXPECT_EQ(dims, theirDims);
    EXPECT_EQ(locked, theirLocked);
    EXPECT_EQ(description, theirDescription);
}

} // namespace testing_support
