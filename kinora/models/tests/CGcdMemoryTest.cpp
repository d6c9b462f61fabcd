// Running out of memory at each allocation of an open: the open fails whole with "Not enough
// memory to read DST file <path>", holds no sections, and the next open reads the file.
#include "kinora/models/CGcd.h"

#include "testing/GcdBuilder.h"
#include "testing/GcdMemoryChecks.h"

#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

#include <string>

TEST(KinoraGcdMemory, OpenFailsWholeAtEachAllocation)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("example.gcd", testing_support::gcdWorkedExample());
    testing_support::expectOpenWholeAtEachFailingAllocation<kinora::CGcd>(
        path, [](const kinora::CGcd &gcd) {
            std::string out = testing_support::gcdModelDump(gcd);
            for (const auto &section : gcd.GetSections())
                for (const float v : section->GetValues())
                    out += platform::formatv(" %.9g", v);
            return out;
        });
}
