// The files the conversion writes, read back by the viewer's DST/GCD reader: every section
// comes back with its name, dimensions, rows and values.
#include "strideko/CGcdConversion.h"

#include "strideko/CMappingSet.h"
#include "strideko/CSKXls.h"
#include "strideko/CStridekoLog.h"
#include "strideko/tests/StridekoFixture.h"

#include "kinora/models/CGcd.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace strideko {
namespace {

// Converting Walk(2) with the fixture mappings returns 0 and writes walk_L2.gcd beside the
// spreadsheet. The viewer's reader then parses that file from its text.
TEST(GcdReadBack, ConvertedFile_ReadsBackSectionBySection)
{
    testing_support::TempDir dir;
    CSKXls xls;
    ASSERT_TRUE(xls.Open(dir.write("walk.xls", fixture::Walk(2))));
    CMappingSet mappings;
    mappings.SetPath(dir.write("xls2gcd.ini", fixture::Mappings()));
    ASSERT_TRUE(mappings.Load());
    CStridekoLog log;
    NoConversionProgress progress;
    ASSERT_EQ(CGcdConversion(mappings, log, progress).ConvertToGcd(xls), 0);

    kinora::CGcd gcd;
    gcd.SetFileName(dir.file("walk_L2.gcd"));
    ASSERT_TRUE(gcd.Open(testing_support::readFile(gcd.GetFileName())));
    EXPECT_EQ(gcd.GetHeader(), "#!DST-2.0 GCD KVQ STRIDEKO 1.100");
    struct Expected
    {
        const char *name;
        std::vector<std::uint16_t> dims;
        int rows;
        int columns;
    };
    // Sections come back in the order written: the scalar times first, then the angles with one
    // dimension of 3 and 51 rows of 3 columns, then the speed, then Raw with 96 rows and Fine with
    // 150. None of them is an average.
    const Expected expected[] = {
        {"LeftStrideTime", {}, 1, 1},
        {"LeftOppositeFootOff", {}, 1, 1},
        {"LeftOppositeFootContact", {}, 1, 1},
        {"LeftFootOff", {}, 1, 1},
        {"LeftStepTime", {}, 1, 1},
        {"LeftSingleSupport", {}, 1, 1},
        {"LeftDoubleSupport", {}, 1, 1},
        {"LeftAngles", {3}, 51, 3},
        {"LeftSpeed", {}, 1, 1},
        {"LeftRaw", {}, 96, 1},
        {"LeftFine", {}, 150, 1},
    };
    ASSERT_EQ(gcd.GetSections().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const kinora::CGcdData &section = *gcd.GetSections()[i];
        EXPECT_EQ(section.GetName(), expected[i].name);
        EXPECT_EQ(section.GetDims(), expected[i].dims) << expected[i].name;
        EXPECT_FALSE(section.IsAverage()) << expected[i].name;
        EXPECT_EQ(section.GetRowCount(), expected[i].rows) << expected[i].name;
        EXPECT_EQ(section.GetColumnCount(), expected[i].columns) << expected[i].name;
    }
    // Indexes 0, 8 and 7 are LeftStrideTime, LeftSpeed and LeftAngles. For the angles, 50 is row
    // 0, column 0, and -2.5 is column 1 of the last row, row 50.
    EXPECT_FLOAT_EQ(gcd.GetSections()[0]->GetValue(0, 0), 1.042f);
    EXPECT_FLOAT_EQ(gcd.GetSections()[8]->GetValue(0, 0), 2.6f);
    EXPECT_FLOAT_EQ(gcd.GetSections()[7]->GetValue(0, 0), 50.0f);
    EXPECT_FLOAT_EQ(gcd.GetSections()[7]->GetValue(50, 1), -2.5f);
}

} // namespace
} // namespace strideko
