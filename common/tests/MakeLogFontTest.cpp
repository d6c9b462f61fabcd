// Font descriptions for a point size on a device.
#include "common/MakeLogFont.h"

#include <gtest/gtest.h>

namespace {

// Height is minus the device pixels of one point less than asked, rounded. For example, 96 dpi and
// 10 pt give 9 × 96 / 72 = 12, so -12. At 600 dpi, 8 pt gives 7 × 600 / 72 = 58.33, so -58. A 1 pt
// request leaves 0 points and height 0.
TEST(MakeLogFont, HeightIsOnePointSmallerNegativeAndRounded)
{
    const struct
    {
        int dpi, points, height;
    } cases[] = {{96, 10, -12}, {96, 8, -9},   {72, 10, -9},
                 {600, 8, -58}, {120, 9, -13}, {96, 1, 0}};
    for (const auto &c : cases) {
        platform::LOGFONT lf;
        // The same face serves every case, so only dpi and size change the height.
        common::MakeLogFont(c.dpi, &lf, "Arial", c.points, false, false);
        EXPECT_EQ(lf.lfHeight, c.height) << c.dpi << " dpi, " << c.points << " pt";
    }
}

// Bold asks for weight 700 and italic for 1, while underline, width and escapement stay zero.
TEST(MakeLogFont, WeightItalicFamilyAndFace)
{
    platform::LOGFONT lf;
    common::MakeLogFont(96, &lf, "Arial", 12, true, true);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfPitchAndFamily, 16);
    EXPECT_EQ(lf.lfFaceName, "Arial");
    // The second call reuses the same structure, so weight and italic must be set anew rather than
    // kept from the bold italic call.
    common::MakeLogFont(96, &lf, "Courier", 12, false, false);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
}

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    // The product is formed before dividing and then rounded to the nearest integer: 7 × -96 / 72
    // is -9.33, giving -9.
    EXPECT_EQ(common::MulDiv(9, -96, 72), -12);
    EXPECT_EQ(common::MulDiv(7, -96, 72), -9); // -9.33
    EXPECT_EQ(common::MulDiv(3, 3, 2), 5);     // 4.5
    EXPECT_EQ(common::MulDiv(-3, 3, 2), -5);
    // A zero divisor is expected to give -1 rather than fault.
    EXPECT_EQ(common::MulDiv(1, 1, 0), -1);
}

} // namespace
