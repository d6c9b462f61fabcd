// Running out of memory at each allocation of an open and of a save: both fail whole with their
// messages, the file, its folder and the document stay as they were, and the next call succeeds.
#include "stavlo/CGcd.h"

#include "stavlo/tests/GcdFixtures.h"
#include "testing/GcdMemoryChecks.h"

#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TempDir;

namespace {

// The model as the reader made it, with the values, the ranges and the lines' state.
std::string editorDump(const stavlo::CGcd &gcd)
{
    std::string out = testing_support::gcdModelDump(gcd);
    for (const auto &section : gcd.GetSections()) {
        out += section->AreLinesStale() ? "stale:" : "kept:";
        for (const float v : section->GetValues())
            out += platform::formatv(" %.9g", v);
        for (const auto &range : section->GetRanges())
            out += platform::formatv(" [%.9g %.9g]", range.fMin, range.fMax);
        out += "\n";
    }
    return out;
}

} // namespace

TEST(StavloGcdMemory, OpenFailsWholeAtEachAllocation)
{
    TempDir dir;
    const std::string path = dir.write("walk.gcd", stavlo_test::fixtureText());
    testing_support::expectOpenWholeAtEachFailingAllocation<stavlo::CGcd>(
        path, [](const stavlo::CGcd &gcd) { return editorDump(gcd); });
}

// Unchanged sections, a changed one and one added: every save that fails leaves the changed
// section stale with its old lines, and the file as it was.
TEST(StavloGcdMemory, SaveFailsWholeAtEachAllocation)
{
    TempDir dir;
    const std::string source = dir.write("walk.gcd", stavlo_test::fixtureText());
    const std::string target = dir.write("saved.gcd", "#!DST old contents\r\n");
    const auto prepare = [&](stavlo::CGcd &gcd) {
        gcd.SetFileName(source);
        ASSERT_TRUE(gcd.Open());
        gcd.GetSections()[3]->SetValue(1, 0, "7.25");
        gcd.GetSections()[3]->CalcRanges();
    };
    std::string expected;
    {
        testing_support::GcdUnderTest<stavlo::CGcd> clean;
        prepare(clean.gcd);
        const std::string other = dir.file("clean.gcd");
        ASSERT_TRUE(clean.gcd.Save(other));
        expected = testing_support::readFile(other);
        std::filesystem::remove(other);
    }
    ASSERT_NE(expected.find("7.25000000 21.00000000 \r\n"), std::string::npos);
    testing_support::expectSaveWholeAtEachFailingAllocation<stavlo::CGcd>(
        target, prepare, [](stavlo::CGcd &gcd) { return editorDump(gcd); }, expected);
}
