// The editor's saves against their golden record: each file of the table saved unchanged, with
// some sections changed (a value set, a row inserted, a row deleted) and with every numeric
// section changed, byte for byte.
#include "stavlo/CGcd.h"

#include "testing/GcdGolden.h"
#include "testing/GcdGoldenDump.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GcdEventLog;
using testing_support::GcdGoldenCase;

std::string readSaveAndDump(const GcdGoldenCase &, const std::string *bytes,
                            const std::string &path, GcdEventLog &log)
{
    stavlo::CGcd gcd(log, log);
    gcd.SetFileName(path);
    const bool opened = bytes ? gcd.Open(*bytes) : gcd.Open();
    std::string out = testing_support::dumpGcdFile(gcd, opened);
    if (!opened)
        return out;
    const std::string saved = log.folder + "/saved.gcd";
    const auto save = [&](const char *what) {
        testing_support::gcdGoldenLine(out, what, gcd.Save(saved) ? "saved" : "not saved");
        testing_support::gcdGoldenTexts(out, "  bytes", testing_support::gcdGoldenFileLines(saved));
    };
    save("unchanged");
    // Every other numeric section changed, each in another way.
    int changes = 0;
    for (const auto &section : gcd.GetSections()) {
        if (section->IsText() || section->GetRows() == 0 || changes++ % 2 != 0)
            continue;
        switch (changes % 3) {
        case 0:
            section->SetValue(0, 0, "-1.125");
            break;
        case 1:
            section->InsertRow(section->GetRows(), 0.1f);
            break;
        default:
            section->DeleteRow(0);
            break;
        }
        section->CalcRanges();
    }
    save("mixed");
    for (const auto &section : gcd.GetSections())
        if (!section->IsText())
            section->SetValue(0, section->GetValuesPerRow() - 1, "12345.678901");
    save("all changed");
    return out;
}

} // namespace

TEST(StavloGcdSaveGolden, EveryFileOfTheTable_SavesAsRecorded)
{
    testing_support::checkGcdGolden(KVQ_GOLDEN_DIR "/gcd_save.txt", readSaveAndDump);
}
