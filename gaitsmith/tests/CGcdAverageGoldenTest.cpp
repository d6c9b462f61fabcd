// The averaging against its golden record: each file of the table averaged with a second file
// under three sets of options (sides, combined sides, no side; 0, 3 and 8 decimals; with and
// without the reference list), the averaged file byte for byte and every message and progress
// call in the order made.
#include "gaitsmith/CGcdAverage.h"

#include "testing/GcdBuilder.h"
#include "testing/GcdGolden.h"
#include "testing/TestSupport.h"

#include "platform/base/FileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GcdEventLog;
using testing_support::GcdGoldenCase;

// Sections named as the table's files name theirs, with other values.
std::string companion()
{
    return testing_support::GcdBuilder("#!DST-2.0 companion")
        .text("REFERENCE", {"TRIAL01.GCD", "trial09.gcd"})
        .line("!Cadence")
        .line("110.25")
        .line("!KneeAngles-3 2")
        .line("1.25 2.5 3.75 0.5 0.25 0.125")
        .line("2 3 4 0 0 0")
        .line("!LeftKnee-3")
        .line("10 20 30")
        .line("-1.5 -2.5 -3.5")
        .line("!RightKnee-3")
        .line("11 21 31")
        .line("-1 -2 -3")
        .str();
}

std::string averageAndDump(const GcdGoldenCase &, const std::string *bytes, const std::string &path,
                           GcdEventLog &log)
{
    // The averaging reads files only: the table's bytes are averaged from their file.
    if (bytes)
        return "averaged from its file\n";
    const std::string &input = path;
    const std::string second = log.folder + "/companion.gcd";
    if (platform::saveFileAtomically(second, companion(), false) != platform::FileError::None)
        return "cannot write the companion\n";
    const std::string output = log.folder + "/average.gcd";
    struct Options
    {
        const char *name;
        gaitsmith::AverageOptions options;
    };
    const Options table[] = {
        {"sides, 3 decimals, reference", {3, true, true, true, false}},
        {"combined, 0 decimals", {0, false, true, true, true}},
        {"no side, 8 decimals, reference", {8, true, false, false, false}},
    };
    std::string out;
    for (const Options &o : table) {
        std::filesystem::remove(output);
        const bool saved = gaitsmith::AverageFiles({input, second}, output, o.options, log, log);
        testing_support::gcdGoldenLine(out, o.name, saved ? "saved" : "not saved");
        if (saved)
            testing_support::gcdGoldenTexts(out, "  bytes",
                                            testing_support::gcdGoldenFileLines(output));
    }
    // The progress names the files by their paths, which lie in a folder of the run's own.
    for (std::string &event : log.events)
        for (std::size_t at; (at = event.find(log.folder)) != std::string::npos;)
            event.replace(at, log.folder.size(), "<dir>");
    return out;
}

} // namespace

TEST(GaitsmithAverageGolden, EveryFileOfTheTable_AveragesAsRecorded)
{
    testing_support::checkGcdGolden(KVQ_GOLDEN_DIR "/average.txt", averageAndDump);
}
