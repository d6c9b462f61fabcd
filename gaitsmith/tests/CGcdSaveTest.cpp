// Writing Gaitsmith's files: sections back line for line, files built in memory as the averaging
// builds them, read again by the viewer's reader, and saves that fail.
#include "gaitsmith/CGcd.h"

#include "common/GcdKeywords.h"
#include "common/GcdValues.h"
#include "kinora/models/CGcd.h"
#include "platform/base/NumberText.h"
#include "testing/ChildProcess.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using gaitsmith::CGcd;
using gaitsmith::CGcdData;
using testing_support::entriesIn;
using testing_support::readFile;
using testing_support::RecordingMessageSink;
using testing_support::RecordingProgress;
using testing_support::TempDir;

namespace {

struct Writer
{
    RecordingMessageSink messages;
    RecordingProgress progress;
    CGcd gcd{messages, progress};
};

// Numbers in the text they were written with (no two the same width), a line before the first
// section, a tab, a rejected line and a line of blanks.
const char *const kInput = "#!DST-2.0 input\r\n"
                           "written by hand\r\n"
                           "$REFERENCE\r\n"
                           "trial01.gcd\r\n"
                           "!Cadence\r\n"
                           "112.5\r\n"
                           "!LeftKnee-2 3\r\n"
                           "+01.10\t2 0.125 -0.0\r\n"
                           "1.2e3 4\r\n"
                           "   \r\n"
                           "3.000 4.5 0.25 0.5\r\n";
const char *const kInputSaved = "#!DST-2.0 input\r\n"
                                "$REFERENCE\r\n"
                                "trial01.gcd\r\n"
                                "!Cadence\r\n"
                                "112.5\r\n"
                                "!LeftKnee-2 3\r\n"
                                "+01.10 2 0.125 -0.0\r\n"
                                "   \r\n"
                                "3.000 4.5 0.25 0.5\r\n";

std::unique_ptr<CGcdData> builtSection(std::string title, std::vector<std::string> lines)
{
    auto section = std::make_unique<CGcdData>();
    section->SetHeader(std::move(title));
    section->SetLines(std::move(lines));
    return section;
}

// A file made in memory as the averaging makes one: its header, a reference list, and averaged
// rows in its number format.
void buildAverage(CGcd &gcd)
{
    gcd.SetHeader(std::string(common::GcdKeyword::averageHeader));
    gcd.AddSection(builtSection("$REFERENCE", {"walk01.gcd", "walk02.gcd"}));
    const std::string format = common::gcdAverageValueFormat(3);
    ASSERT_EQ(format, "%.3f ");
    std::vector<std::string> rows;
    for (const std::vector<float> &row : {std::vector<float>{1.5f, 2.25f, 0.5f, 0.125f},
                                          std::vector<float>{-1.0f, 1000.0f, 0.0f, 3.0f}})
        rows.push_back(common::formatGcdRow(row, 3, common::GcdRowStyle::BlankAfterEach));
    gcd.AddSection(builtSection("!LeftKnee-2 2", std::move(rows)));
}

} // namespace

TEST(GaitsmithGcdSave, RoundTrip_WritesSectionsLineForLineAndTheViewerReadsThem)
{
    struct Case
    {
        const char *name;
        std::function<void(CGcd &)> fill;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"AsRead",
         [](CGcd &g) {
             g.SetFileName("input.gcd");
             ASSERT_TRUE(g.Open(kInput));
         },
         kInputSaved},
        {"BuiltAverage", buildAverage,
         "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith\r\n$REFERENCE\r\nwalk01.gcd\r\nwalk02.gcd\r\n"
         "!LeftKnee-2 2\r\n1.500 2.250 0.500 0.125 \r\n-1.000 1000.000 0.000 3.000 \r\n"},
        {"ReadThenRetitled",
         [](CGcd &g) {
             g.SetFileName("input.gcd");
             ASSERT_TRUE(g.Open(kInput));
             g.GetSections()[1]->SetHeader("!Cadence 4");
         },
         "#!DST-2.0 input\r\n$REFERENCE\r\ntrial01.gcd\r\n!Cadence 4\r\n112.5\r\n"
         "!LeftKnee-2 3\r\n+01.10 2 0.125 -0.0\r\n   \r\n3.000 4.5 0.25 0.5\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Writer w;
        c.fill(w.gcd);
        const std::string path = dir.file("out.gcd");
        ASSERT_TRUE(w.gcd.Save(path));
        EXPECT_EQ(w.gcd.GetFileName(), path);
        EXPECT_EQ(readFile(path), c.expected);
        EXPECT_TRUE(w.messages.entries.empty());

        // Read again, by this reader and by the viewer's: the same text and the same values.
        CGcd again;
        again.SetFileName(path);
        ASSERT_TRUE(again.Open());
        kinora::CGcd viewer;
        viewer.SetFileName(path);
        ASSERT_TRUE(viewer.Open());
        ASSERT_EQ(again.GetSections().size(), w.gcd.GetSections().size());
        ASSERT_EQ(viewer.GetSections().size(), w.gcd.GetSections().size());
        for (std::size_t i = 0; i < again.GetSections().size(); ++i) {
            const CGcdData &section = *again.GetSections()[i];
            EXPECT_EQ(section.GetHeader(), w.gcd.GetSections()[i]->GetHeader());
            EXPECT_EQ(section.GetLines(), w.gcd.GetSections()[i]->GetLines());
            const kinora::CGcdData &shown = *viewer.GetSections()[i];
            // The viewer keeps a numeric section's values, not its lines.
            if (section.IsText())
                EXPECT_EQ(shown.GetLines(), section.GetLines());
            else
                EXPECT_TRUE(shown.GetLines().empty());
            ASSERT_EQ(shown.GetRowCount(), section.GetRowCount());
            for (int r = 0; !section.IsText() && r < section.GetRows(); ++r) {
                for (int col = 0; col < section.GetValuesPerRow(); ++col)
                    EXPECT_EQ(static_cast<float>(platform::atof(section.GetValueText(r, col))),
                              shown.GetValue(r, col));
            }
        }
    }
}

TEST(GaitsmithGcdSave, Progress_NamesEverySectionWithoutCancel)
{
    TempDir dir;
    Writer w;
    buildAverage(w.gcd);
    ASSERT_TRUE(w.gcd.Save(dir.file("avg.gcd")));
    EXPECT_EQ(w.progress.begins, 1);
    EXPECT_FALSE(w.progress.showCancel);
    EXPECT_EQ(w.progress.upper, 2);
    EXPECT_EQ(w.progress.steps, 2);
    EXPECT_EQ(w.progress.ends, 1);
    EXPECT_EQ(w.progress.textsSet,
              (std::vector<std::string>{"", "Saving : $REFERENCE", "Saving : !LeftKnee-2 2"}));
}

TEST(GaitsmithGcdSave, CommaLocale_KeepsValueTextAndValues)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    TempDir dir;
    Writer w;
    w.gcd.SetFileName("input.gcd");
    const bool read = w.gcd.Open(kInput);
    const bool saved = read && w.gcd.Save(dir.file("out.gcd"));
    std::string averaged;
    if (saved) {
        CGcd built;
        buildAverage(built);
        averaged = built.GetSections()[1]->GetLines()[0];
    }
    std::setlocale(LC_ALL, old.c_str());
    ASSERT_TRUE(saved);
    EXPECT_EQ(readFile(dir.file("out.gcd")), kInputSaved);
    EXPECT_EQ(w.gcd.GetSections()[2]->GetValues()[0], 1.1f);
    EXPECT_EQ(averaged, "1.500 2.250 0.500 0.125 ");
}

TEST(GaitsmithGcdSave, UnopenablePath_ShowsMessageAndKeepsFileName)
{
    TempDir dir;
    Writer w;
    buildAverage(w.gcd);
    w.gcd.SetFileName("before.gcd");
    const std::string path = dir.file("missing/avg.gcd");
    EXPECT_FALSE(w.gcd.Save(path));
    EXPECT_EQ(w.messages.texts(),
              std::vector<std::string>{"Could not open (or create) " + path + " for writing"});
    EXPECT_EQ(w.gcd.GetFileName(), "before.gcd");
    EXPECT_EQ(w.progress.begins, 0);
}

// A folder the user may not write: a file there that the user may write is saved in place, one
// the user may not write is refused with the message, and the old file stays as it was.
TEST(GaitsmithGcdSave, ReadOnlyFolder_SavesWritableFileInPlaceAndRefusesReadOnlyFile)
{
    for (const auto c : testing_support::kReadOnlyFolderCases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        const std::string path =
            testing_support::writeInReadOnlyFolder(dir, "avg.gcd", kInput, c.mode);
        std::string written; // what the same save writes where nothing stops it
        {
            Writer w;
            buildAverage(w.gcd);
            ASSERT_TRUE(w.gcd.Save(dir.file("free.gcd")));
            written = readFile(dir.file("free.gcd"));
        }
        // The child runs as an ordinary user, for whom the folder's permissions hold.
        const int result = platform_test::runInChild(
            [&] {
                ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
                Writer w;
                buildAverage(w.gcd);
                if (w.gcd.Save(path) != c.saved)
                    return 10;
                if (c.saved)
                    return w.messages.texts().empty() ? 0 : 11;
                const std::string expected = "Could not open (or create) " + path + " for writing";
                return w.messages.texts() == std::vector<std::string>{expected} ? 0 : 12;
            },
            true);
        ::chmod(dir.file("ro").c_str(), 0755);
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readFile(path), c.saved ? written : std::string(kInput));
        EXPECT_EQ(entriesIn(dir.file("ro")), 1u);
    }
}

TEST(GaitsmithGcdSave, WriteFailingPartWay_KeepsOldFileAndReportsFailure)
{
    TempDir dir;
    const std::string path = dir.write("avg.gcd", kInput);
    // The file size limit fails write() with EFBIG after 4 KiB (SIGXFSZ ignored), as a full
    // disk fails a write part-way. The limit stays in the child.
    const int result = platform_test::runInChild(
        [&] {
            if (!platform_test::limitFileSize(4096))
                return 20;
            Writer w;
            buildAverage(w.gcd);
            w.gcd.AddSection(builtSection("!Long", std::vector<std::string>(1000, "1.000 ")));
            if (w.gcd.Save(path))
                return 21;
            if (!w.gcd.GetFileName().empty() || w.progress.shown)
                return 22;
            const auto texts = w.messages.texts();
            return texts.size() == 1 && texts[0].starts_with("Could not write " + path) ? 0 : 23;
        },
        false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), kInput);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "the temporary file is removed";
}
