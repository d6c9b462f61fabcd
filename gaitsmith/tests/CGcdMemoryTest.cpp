// Running out of memory at each allocation of an open (quiet and with progress) and of a save:
// both fail whole with their messages, the file, its folder and the sections stay as they were,
// and the next call succeeds.
#include "gaitsmith/CGcd.h"

#include "testing/GcdBuilder.h"
#include "testing/GcdMemoryChecks.h"

#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

#include <string>

using gaitsmith::CGcd;
using testing_support::TempDir;

namespace {

// The sections with the values converted from their lines.
std::string averagingDump(const CGcd &gcd)
{
    std::string out = testing_support::gcdModelDump(gcd);
    for (const auto &section : gcd.GetSections()) {
        for (const float v : section->GetValues())
            out += platform::formatv(" %.9g", v);
        out += "\n";
    }
    return out;
}

std::string fileText()
{
    return testing_support::GcdBuilder("#!DST-2.0 trial")
        .text("REFERENCE", {"trial01.gcd"})
        .line("!LeftKnee-3")
        .line("1.5 2.25\t-3")
        .line("4 5 6")
        .line("!Cadence")
        .line("112.5")
        .str();
}

} // namespace

TEST(GaitsmithGcdMemory, OpenFailsWholeAtEachAllocation)
{
    TempDir dir;
    const std::string path = dir.write("trial.gcd", fileText());
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "quiet" : "with progress");
        testing_support::expectOpenWholeAtEachFailingAllocation<CGcd>(
            path, averagingDump, [quiet](CGcd &gcd) { gcd.SetQuiet(quiet); });
    }
}

TEST(GaitsmithGcdMemory, SaveFailsWholeAtEachAllocation)
{
    TempDir dir;
    const std::string source = dir.write("trial.gcd", fileText());
    const std::string target = dir.write("average.gcd", "#!DST old contents\r\n");
    std::string expected = fileText();
    // Tabs are kept as blanks.
    expected.replace(expected.find('\t'), 1, " ");
    testing_support::expectSaveWholeAtEachFailingAllocation<CGcd>(
        target,
        [&](CGcd &gcd) {
            gcd.SetFileName(source);
            ASSERT_TRUE(gcd.Open());
        },
        [](CGcd &gcd) { return averagingDump(gcd); }, expected);
}
