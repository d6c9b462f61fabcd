// The editor's reader against its golden record: every section, kept line, value and range it
// makes of each file of the table, what it writes back of each section unchanged, and every
// message and progress call in the order made.
#include "stavlo/CGcd.h"

#include "platform/base/LineIO.h"
#include "testing/GcdGolden.h"
#include "testing/GcdGoldenDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GcdEventLog;
using testing_support::GcdGoldenCase;

std::string readAndDump(const GcdGoldenCase &, const std::string *bytes, const std::string &path,
                        GcdEventLog &log)
{
    stavlo::CGcd gcd(log, log);
    gcd.SetFileName(path);
    const bool opened = bytes ? gcd.Open(*bytes) : gcd.Open();
    std::string out = testing_support::dumpGcdFile(gcd, opened);
    for (const auto &section : gcd.GetSections()) {
        testing_support::dumpGcdSectionTitleAndLines(out, *section);
        if (!section->IsText())
            testing_support::dumpGcdSectionValues(out, *section);
        out += platform::formatv("  stale: %d\n", section->AreLinesStale() ? 1 : 0);
        // An unchanged section is written back as it was kept.
        testing_support::dumpGcdSectionWritten(out, *section);
    }
    return out;
}

} // namespace

TEST(StavloGcdGolden, EveryFileOfTheTable_ReadsAsRecorded)
{
    testing_support::checkGcdGolden(KVQ_GOLDEN_DIR "/gcd_read.txt", readAndDump);
}
