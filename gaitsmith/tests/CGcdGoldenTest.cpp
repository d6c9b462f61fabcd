// Gaitsmith's reader against its golden record, quiet and with progress: every section, kept
// line and value text it makes of each file of the table, the numbers the averaging takes from
// them, what it writes back of each section, and every message and progress call in the order
// made.
#include "gaitsmith/CGcd.h"
#include "gaitsmith/CGcdAverage.h"

#include "platform/base/LineIO.h"
#include "testing/GcdGolden.h"
#include "testing/GcdGoldenDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GcdEventLog;
using testing_support::GcdGoldenCase;

std::string readAndDump(bool quiet, const std::string *bytes, const std::string &path,
                        GcdEventLog &log)
{
    gaitsmith::CGcd gcd(log, log);
    gcd.SetQuiet(quiet);
    gcd.SetFileName(path);
    const bool opened = bytes ? gcd.Open(*bytes) : gcd.Open();
    std::string out = testing_support::dumpGcdFile(gcd, opened);
    for (const auto &section : gcd.GetSections()) {
        testing_support::dumpGcdSectionTitleAndLines(out, *section);
        // Every value text, one row and one column past the end included.
        std::vector<std::string> texts;
        const int rows = section->GetRowCount();
        const int columns = section->IsText() ? 3 : section->GetValuesPerRow();
        // Of a long section its first and last rows.
        for (int r = 0; r <= rows; ++r) {
            if (rows > 2000 && r == 10)
                r = rows - 10;
            for (int c = 0; c <= columns; ++c)
                texts.push_back(section->GetValueText(r, c));
        }
        testing_support::gcdGoldenTexts(out, "  valueTexts", texts);
        out += platform::formatv("  side: %d\n", section->GetSide());
        testing_support::dumpGcdSectionWritten(out, *section);
    }
    if (opened) {
        // The file averaged with itself: the means are the numbers the averaging takes from the
        // value texts, the deviations 0.
        gaitsmith::AverageOptions options;
        options.bReference = true;
        gaitsmith::CAverageGrouping grouping(options);
        grouping.AddFile(gcd, 0);
        grouping.AddFile(gcd, 1);
        const std::vector<const gaitsmith::CGcd *> files{&gcd, &gcd};
        for (const gaitsmith::CGcdAverage &group : grouping.m_arGroups) {
            testing_support::gcdGoldenTexts(out, "average " + group.m_strTitle,
                                            gaitsmith::AverageGroupLines(group, files, 8));
        }
        testing_support::gcdGoldenTexts(out, "reference", grouping.m_arReference);
    }
    return out;
}

} // namespace

TEST(GaitsmithGcdGolden, EveryFileOfTheTable_ReadsQuietlyAsRecorded)
{
    testing_support::checkGcdGolden(
        KVQ_GOLDEN_DIR "/gcd_read_quiet.txt",
        [](const GcdGoldenCase &, const std::string *bytes, const std::string &path,
           GcdEventLog &log) { return readAndDump(true, bytes, path, log); });
}

TEST(GaitsmithGcdGolden, EveryFileOfTheTable_ReadsWithProgressAsRecorded)
{
    testing_support::checkGcdGolden(
        KVQ_GOLDEN_DIR "/gcd_read_progress.txt",
        [](const GcdGoldenCase &, const std::string *bytes, const std::string &path,
           GcdEventLog &log) { return readAndDump(false, bytes, path, log); });
}
