// The viewer's reader against its golden record: every section, value and range it makes of each
// file of the table, and every message and progress call in the order made.
#include "kinora/models/CGcd.h"

#include "testing/GcdGolden.h"
#include "testing/GcdGoldenDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::GcdEventLog;
using testing_support::GcdGoldenCase;

std::string readAndDump(const GcdGoldenCase &, const std::string *bytes, const std::string &path,
                        GcdEventLog &log)
{
    kinora::CGcd gcd(log, log);
    gcd.SetFileName(path);
    const bool opened = bytes ? gcd.Open(*bytes) : gcd.Open();
    std::string out = testing_support::dumpGcdFile(gcd, opened);
    for (const auto &section : gcd.GetSections()) {
        testing_support::dumpGcdSectionTitle(out, *section);
        // The viewer shows a text section's lines; of a numeric section it shows the values.
        if (section->IsText())
            testing_support::gcdGoldenTexts(out, "  lines", section->GetLines().toStrings());
        else
            testing_support::dumpGcdSectionValues(out, *section);
    }
    return out;
}

} // namespace

TEST(CGcdGolden, EveryFileOfTheTable_ReadsAsRecorded)
{
    testing_support::checkGcdGolden(KVQ_GOLDEN_DIR "/gcd_read.txt", readAndDump);
}
