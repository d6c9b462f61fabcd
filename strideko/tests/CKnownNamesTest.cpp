// The known-variable list: which names it takes and the file it keeps.
#include "strideko/CKnownNames.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace strideko {
namespace {

// A lone '-' or '.' still counts as numeric, while a plus sign, an exponent or a second point does
// not.
TEST(CKnownNames, IsNumericText_AllowsOneMinusAndOnePoint)
{
    for (const char *yes : {"12", "-3.5", "-", ".", "7."})
        EXPECT_TRUE(IsNumericText(yes)) << yes;
    for (const char *no : {"", "+1", "1.2.3", "1e5", "A1"})
        EXPECT_FALSE(IsNumericText(no)) << no;
}

TEST(CKnownNames, AddKnownName_DropsSidePrefixesNumbersAndRepeats)
{
    CKnownNames names;
    for (const char *name :
         {"Frame", "L_Knee_Angle", "R_KNEE_ANGLE", "R Hip", "l_Ankle", "12", "frame"})
        names.AddKnownName(name);
    // L_ and R_ or R prefixes are cut, and repeats are found ignoring case, so R_KNEE_ANGLE and
    // frame are dropped and the first spelling stays; a lowercase l_ is kept, and 12 is dropped as
    // a number.
    EXPECT_EQ(names.GetNames(),
              (std::vector<std::string>{"Frame", "Knee_Angle", "Hip", "l_Ankle"}));
}

TEST(CKnownNames, SaveAndLoad_KeepOneNameALine)
{
    testing_support::TempDir dir;
    CKnownNames names;
    names.AddKnownName("Knee");
    names.AddKnownName("Hip");
    ASSERT_TRUE(names.Save(dir.file("xlsvars.txt")));
    EXPECT_EQ(testing_support::readFile(dir.file("xlsvars.txt")), "Knee\r\nHip\r\n");
    CKnownNames again;
    again.Load(dir.file("xlsvars.txt"));
    // Loading a missing file leaves the names already read.
    again.Load(dir.file("missing.txt"));
    EXPECT_EQ(again.GetNames(), names.GetNames());
    // Save does not create missing folders and reports false.
    EXPECT_FALSE(names.Save(dir.file("no/folder/xlsvars.txt")));
}

} // namespace
} // namespace strideko
