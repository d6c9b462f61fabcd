// Parameters: elements of each type, their numbers and texts, character strings.
#include "kinora/models/CParam.h"

#include "kinora/models/tests/C3dFixture.h"

#include <gtest/gtest.h>

using kinora::CParam;
using kinora_test::readBuilt;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

// The parameters of group 1 named P, read from a built PC file.
const CParam &onlyParam(const kinora_test::Read &r)
{
    // Failed checks mark the test but do not return; at() then throws rather than reading past an
    // empty list.
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.c3d->GetParams().size(), 1u);
    return r.c3d->GetParams().at(0);
}

std::unique_ptr<kinora_test::Read> readCharParam(std::vector<int> dims, std::string data)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    // Type -1 marks a character parameter; the dimensions and raw bytes go in as given.
    b.addRawParam(1, "P", -1, std::move(dims), std::move(data));
    return readBuilt(b);
}

} // namespace

TEST(CParam, CharStrings_FollowTheirDimensions)
{
    struct Case
    {
        std::vector<int> dims;
        std::string data;
        std::vector<std::string> strings;
    };
    // The first dimension is the string length and the rest count the strings. No dimensions give
    // one string of the whole data, and a length of 0 gives empty strings.
    const Case cases[] = {
        {{}, "X", {"X"}},
        {{6}, "ABCDEF", {"ABCDEF"}},
        {{4, 3}, "LFHDRFHDLBHD", {"LFHD", "RFHD", "LBHD"}},
        // Each string ends at its own first zero byte.
        {{2, 2}, std::string("AB\0D", 4), {"AB", ""}},
        {{4, 2}, std::string("LFHDRF\0\0", 8), {"LFHD", "RF"}},
        {{6, 3}, std::string("F1x12\0F1y12\0F1z12\0", 18), {"F1x12", "F1y12", "F1z12"}},
        // Blank padding is trimmed at both ends.
        {{8, 3}, " RHEE   LTOE    X      ", {"RHEE", "LTOE", "X"}},
        {{0, 3}, "", {"", "", ""}},
    };
    for (const Case &c : cases) {
        auto r = readCharParam(c.dims, c.data);
        const CParam &p = onlyParam(*r);
        EXPECT_EQ(p.m_nType, kinora::PARAM_CHAR);
        EXPECT_EQ(p.m_arStrings, c.strings) << c.data;
        EXPECT_EQ(p.m_nElements, static_cast<int>(c.strings.size()));
        EXPECT_TRUE(p.m_pData.empty());
        // A character parameter's text is the string itself, with "" past the last one, and its
        // GetValue is 0.
        for (std::size_t i = 0; i < c.strings.size(); ++i)
            EXPECT_EQ(p.GetValueText(int(i), 0, true), c.strings[i]);
        EXPECT_EQ(p.GetValueText(int(c.strings.size()), 0, true), "");
        EXPECT_EQ(p.GetValue(0, true), 0.0);
    }
}

TEST(CParam, NumericValues_ByTypeAndSignedness)
{
    for (C3dProcessor proc : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        C3dBuilder b(proc);
        b.addGroup(1, "G");
        b.addByteParam(1, "B", {200, 7});
        b.addIntParam(1, "I", {-1, 40000, 12});
        b.addFloatParam(1, "F", {1.5f, 2.25f});
        auto r = readBuilt(b);
        ASSERT_TRUE(r->opened);
        const auto &ps = r->c3d->GetParams();
        ASSERT_EQ(ps.size(), 3u);
        // The last argument chooses signed reading. Integer -1 reads 65535 unsigned, 40000 reads
        // 40000 − 65536 = −25536 signed, and a byte of 200 reads 200 even signed.
        EXPECT_EQ(ps[0].GetValue(0, true), 200.0);
        EXPECT_EQ(ps[0].GetValueText(0, 0, true), "200");
        EXPECT_EQ(ps[1].GetValue(0, true), -1.0);
        EXPECT_EQ(ps[1].GetValue(0, false), 65535.0);
        EXPECT_EQ(ps[1].GetValueText(1, 0, true), "-25536");
        EXPECT_EQ(ps[1].GetValueText(1, 0, false), "40000");
        EXPECT_EQ(ps[1].m_nElements, 3);
        EXPECT_EQ(ps[2].GetValue(1, true), 2.25);
        // The second GetValueText argument sets a float's decimals: 2 gives 2.25, and 8 gives
        // 1.50000000.
        EXPECT_EQ(ps[2].GetValueText(1, 2, true), "2.25");
        EXPECT_EQ(ps[2].GetValueText(0, 8, true), "1.50000000");
        // Outside the elements: 0 or empty.
        for (const auto &p : ps) {
            EXPECT_EQ(p.GetValue(5, true), 0.0);
            EXPECT_EQ(p.GetValue(-1, true), 0.0);
            EXPECT_EQ(p.GetValueText(5, 2, true), "");
            EXPECT_EQ(p.GetValueText(-1, 2, true), "");
        }
    }
}

TEST(CParam, OtherTypes_AreKeptWithoutValues)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    // Types 3 and 0 are neither character nor number; they keep no data, give empty text and read
    // 0.
    b.addRawParam(1, "T3", 3, {2}, "abcdef");
    b.addRawParam(1, "T0", 0, {4}, "");
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    ASSERT_EQ(r->c3d->GetParams().size(), 2u);
    EXPECT_EQ(r->c3d->GetParams()[0].m_nType, 3);
    EXPECT_TRUE(r->c3d->GetParams()[0].m_pData.empty());
    EXPECT_EQ(r->c3d->GetParams()[0].GetValueText(0, 2, true), "");
    EXPECT_EQ(r->c3d->GetParams()[1].GetValue(0, true), 0.0);
}

TEST(CParam, MoreThan32767Elements_AreKeptWithoutValues)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    // Strings of length 0 take no bytes, so 40,000 of them fit in a record.
    b.addRawParam(1, "BIG", -1, {0, 200, 200}, "");
    b.addRawParam(1, "WIDE", 0, {200, 200}, "");
    b.addIntParam(1, "AFTER", {5});
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    ASSERT_EQ(r->c3d->GetParams().size(), 3u);
    for (int i : {0, 1}) {
        const CParam &big = r->c3d->GetParams()[std::size_t(i)];
        EXPECT_EQ(big.m_nElements, 0);
        EXPECT_TRUE(big.m_pData.empty());
        EXPECT_TRUE(big.m_arStrings.empty());
        EXPECT_EQ(big.m_pDims.back(), 200);
    }
    EXPECT_EQ(r->c3d->GetParams()[2].GetValue(0, true), 5.0);
}
