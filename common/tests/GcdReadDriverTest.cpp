// The shared read walk: what reaches the storage when Cancel stops a body or a title is refused,
// where the Cancel polls fall, and that a shown progress is ended once on every way out.
#include "common/GcdReadDriver.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace common;

namespace {

struct Delivered
{
    std::string title;
    bool text = false;
    std::size_t lines = 0;
    bool complete = true;
};

class RecordingStorage final : public GcdReadStorage
{
public:
    void gcdHeader(std::string_view line) override { header = std::string(line); }
    void gcdTextSection(const std::string &title, GcdTitle &, GcdLines &lines) override
    {
        sections.push_back({title, true, lines.size(), true});
    }
    void gcdNumericSection(const std::string &title, GcdTitle &, GcdNumericBody &body, std::size_t,
                           bool complete) override
    {
        sections.push_back({title, false, body.lines.size(), complete});
    }

    std::string header;
    std::vector<Delivered> sections;
};

// Header, a text section, then a numeric section of valueLines one-value lines, then a title.
std::string file(int valueLines, std::string_view numericTitle = "!Angle")
{
    std::string bytes = "#!DST test\r\n$REFERENCE\r\ntrial01.gcd\r\n";
    bytes.append(numericTitle).append("\r\n");
    for (int i = 0; i < valueLines; ++i)
        bytes += "1.5\r\n";
    bytes += "!Last\r\n2.0\r\n";
    return bytes;
}

} // namespace

TEST(GcdReadDriver, StopsInsideTheBody_AtTheFirstPollOfItsStyle)
{
    struct Case
    {
        const char *name;
        std::size_t firstPoll;
    };
    for (const Case &c : {Case{"after line 1501", 1501}, Case{"after line 1500", 1500}}) {
        SCOPED_TRACE(c.name);
        testing_support::RecordingProgress progress;
        progress.cancelAtPoll = 3; // two polls before the sections, the third inside the body
        GcdReadStyle style;
        style.firstPoll = c.firstPoll;
        GcdReadDriver driver(progress, style);
        driver.load(file(1600));
        RecordingStorage storage;
        EXPECT_FALSE(driver.readSections(storage));
        EXPECT_TRUE(driver.cancelled());
        EXPECT_TRUE(driver.failure().empty());
        ASSERT_EQ(storage.sections.size(), 2u);
        EXPECT_FALSE(storage.sections[1].complete);
        EXPECT_EQ(storage.sections[1].lines, c.firstPoll);
        EXPECT_EQ(progress.begins, 1);
        EXPECT_EQ(progress.ends, 1);
    }
}

TEST(GcdReadDriver, RefusesATitleWithTooManyValues_AndEndsTheProgressOnce)
{
    testing_support::RecordingProgress progress;
    GcdReadDriver driver(progress, GcdReadStyle{});
    driver.load(file(2, "!Wide-2000-2000"));
    RecordingStorage storage;
    EXPECT_FALSE(driver.readSections(storage));
    EXPECT_FALSE(driver.cancelled());
    EXPECT_FALSE(driver.failure().empty());
    ASSERT_EQ(storage.sections.size(), 1u); // the text section before it
    EXPECT_TRUE(storage.sections[0].text);
    EXPECT_EQ(progress.ends, 1);
}

TEST(GcdReadDriver, ShowsAndPollsNothing_WhenQuiet)
{
    testing_support::RecordingProgress progress;
    progress.cancelAtPoll = 1;
    GcdReadStyle style;
    style.quiet = true;
    GcdReadDriver driver(progress, style);
    driver.load(file(3200));
    RecordingStorage storage;
    EXPECT_TRUE(driver.checkHeader());
    EXPECT_TRUE(driver.readSections(storage));
    EXPECT_EQ(storage.header, "#!DST test");
    ASSERT_EQ(storage.sections.size(), 3u);
    EXPECT_EQ(storage.sections[1].lines, 3200u);
    EXPECT_EQ(progress.begins + progress.polls + progress.ends, 0);
}
