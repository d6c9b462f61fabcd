// The filter line language: fields, every keyword and operator, and lines that combine, on
// built fixtures and on the real files of the corpus.
#include "seekwell/FilterLine.h"

#include "platform/base/NumberText.h"
#include "seekwell/CC3d.h"
#include "seekwell/tests/SeekwellFixtures.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace {

using seekwell::CC3d;
using seekwell_test::C3dBuilder;
using seekwell_test::standardFixture;

// A text, the separator to split it on, and the fields expected.
struct SplitCase
{
    const char *text;
    char separator;
    std::vector<std::string> fields;
};

TEST(SplitFields, SplitsAndTrims_WhenFieldsAreEmptyBlankOrLast)
{
    // Fields are trimmed of spaces, tabs and \r; one empty field after the last separator is
    // dropped ("EVENTS," gives one field) but a second is kept ("EVENTS,," gives two); blank text
    // gives no fields, and a lone "," gives one empty field.
    const SplitCase cases[] = {
        {"EVENTS", ',', {"EVENTS"}},
        {"EVENTS,", ',', {"EVENTS"}},
        {"EVENTS,,", ',', {"EVENTS", ""}},
        {"GROUP, ANALOG, ,", ',', {"GROUP", "ANALOG", ""}},
        {" HEADER ,\tvideo , <= 20\r", ',', {"HEADER", "video", "<= 20"}},
        {"", ',', {}},
        {"   \t", ',', {}},
        {",", ',', {""}},
        {"a,,b", ',', {"a", "", "b"}},
        {"POINT:LABELS", ':', {"POINT", "LABELS"}},
        {"ANALOG", ':', {"ANALOG"}},
        {"A, B", ':', {"A, B"}},
    };
    // The vector starts non-empty and is reused, so each call must replace the fields of the case
    // before rather than add to them.
    std::vector<std::string> fields{"left over"};
    for (const SplitCase &c : cases) {
        seekwell::SplitFields(c.text, fields, c.separator);
        EXPECT_EQ(fields, c.fields) << "text \"" << c.text << "\"";
    }
}

// Fixtures the line table refers to.
C3dBuilder withEvents(int count)
{
    C3dBuilder f = standardFixture();
    for (int i = 0; i < count; ++i)
        f.events.push_back({platform::formatv("EV%d", i), 0.5f * float(i + 1)});
    return f;
}

C3dBuilder withPoints(std::uint16_t points)
{
    C3dBuilder f = standardFixture();
    f.points = points;
    return f;
}

C3dBuilder withHeader(std::function<void(C3dBuilder &)> change)
{
    C3dBuilder f = standardFixture();
    // The callback edits the standard fixture before it is returned, so each case changes one
    // header value.
    change(f);
    return f;
}

C3dBuilder withLabels(std::vector<std::string> labels)
{
    return standardFixture(std::move(labels));
}

// RATE belongs only to a second group named POINT, which lookups never search.
C3dBuilder rateInSecondPoint()
{
    C3dBuilder f = seekwell_test::emptyFixture();
    // Group 1 is the first POINT group and holds only USED; RATE sits in group 2.
    f.addGroup(1, "POINT")
        .addIntParam(1, "USED", {1})
        .addGroup(2, "POINT")
        .addFloatParam(2, "RATE", {60.0f});
    return f;
}

C3dBuilder noPointLabels()
{
    C3dBuilder f = seekwell_test::emptyFixture();
    // A POINT group holding only USED = 0: no LABELS, no RATE and no ANALOG group, so lines that
    // need those find nothing.
    f.addGroup(1, "POINT").addIntParam(1, "USED", {0});
    return f;
}

C3dBuilder withValue(std::function<void(C3dBuilder &)> add)
{
    C3dBuilder f = seekwell_test::emptyFixture();
    // Group 3 is named DATA, so the parameters the callback adds under group id 3 belong to it.
    f.addGroup(3, "DATA");
    add(f);
    return f;
}

// One filter line, the built file it is tried on, and whether it should pass.
struct LineCase
{
    const char *line;
    std::function<C3dBuilder()> fixture;
    bool passes;
};

// Lines with too few fields pass; an optional last number says whether the named thing must exist
// (nonzero) or be absent (0), so "GROUP, ANALOG, yes" reads 0 and demands absence; group and
// parameter names match whole, regardless of case.
TEST(FilterLine, PassesAsTheLanguageSays_WhenEachKeywordAndOperatorMeetsBuiltFiles)
{
    // EVENTS with a nonzero count needs at least one event and with 0 needs none: "no" reads as 0,
    // "-1" and "1x" as nonzero. HEADER takes the longest known operator at the start, so "=<5" is
    // "=" against "<5", which reads as 0.0, and a bare "=" compares with 0. Words read unsigned:
    // an intgap of -25536 is 65536 - 25536 = 40000. 0.1 and 59.94 have no exact float value, so
    // "=" on them fails while -0.5 passes; an unknown item reads as 0.
    const LineCase cases[] = {
        // EVENTS: exists read with atoi, missing means 1.
        {"events", [] { return withEvents(3); }, true},
        {"events", [] { return withEvents(0); }, false},
        {"EVENTS, 0", [] { return withEvents(0); }, true},
        {"EVENTS, 0", [] { return withEvents(3); }, false},
        {"EVENTS, no", [] { return withEvents(0); }, true},
        {"EVENTS, no", [] { return withEvents(1); }, false},
        {"EVENTS, -1", [] { return withEvents(1); }, true},
        {"EVENTS, 1x", [] { return withEvents(1); }, true},
        // HEADER: too few fields pass, no operator fails, each operator on each item.
        {"HEADER, video", [] { return withPoints(3); }, true},
        {"HEADER, video, 5", [] { return withPoints(5); }, false},
        {"HEADER , video, <= 20", [] { return withPoints(0); }, true},
        {"HEADER , video, <= 20", [] { return withPoints(20); }, true},
        {"HEADER , video, <= 20", [] { return withPoints(21); }, false},
        {"HEADER, video, < 20", [] { return withPoints(20); }, false},
        {"HEADER, video, < 20", [] { return withPoints(19); }, true},
        {"HEADER, video, <> 20", [] { return withPoints(20); }, false},
        {"HEADER, video, <>20", [] { return withPoints(19); }, true},
        {"HEADER, video, > 20", [] { return withPoints(20); }, false},
        {"HEADER, video, > 20", [] { return withPoints(21); }, true},
        {"HEADER, video, >= 20", [] { return withPoints(20); }, true},
        {"HEADER, video, >= 20", [] { return withPoints(19); }, false},
        {"HEADER, VIDEO, = 2e1", [] { return withPoints(20); }, true},
        {"HEADER, video, =+3", [] { return withPoints(3); }, true},
        {"HEADER, video, =<5", [] { return withPoints(0); }, true}, // "=" with "<5": 0.0
        {"HEADER, video, =<5", [] { return withPoints(3); }, false},
        {"HEADER, video, ==5", [] { return withPoints(5); }, false}, // "=" with "=5": 0.0
        {"HEADER, video, =", [] { return withPoints(0); }, true},
        {"HEADER, video, =", [] { return withPoints(1); }, false},
        {"HEADER, video, = 65535", [] { return withPoints(65535); }, true}, // unsigned words
        {"HEADER, firstframe, >=1",
         [] { return withHeader([](C3dBuilder &f) { f.firstFrame = 1; }); }, true},
        {"HEADER, firstframe, >=1",
         [] { return withHeader([](C3dBuilder &f) { f.firstFrame = 0; }); }, false},
        {"HEADER, lastframe, = 40000",
         [] { return withHeader([](C3dBuilder &f) { f.lastFrame = 40000; }); }, true},
        {"HEADER, intgap, = 40000",
         [] { return withHeader([](C3dBuilder &f) { f.maxGap = std::int16_t(-25536); }); }, true},
        {"HEADER, analog, =0", [] { return standardFixture({"LFHD"}, 0); }, true},
        {"HEADER, analog, =0", [] { return standardFixture({"LFHD"}, 16); }, false},
        {"HEADER, analog, = 16", [] { return standardFixture({"LFHD"}, 16); }, true},
        {"HEADER, avratio, = 4", [] { return standardFixture({"LFHD"}, 16); }, true},
        {"HEADER, datastartrec, = 9",
         [] { return withHeader([](C3dBuilder &f) { f.dataStart = 9; }); }, true},
        {"HEADER, rate, = 60", [] { return standardFixture({"LFHD"}, 16, 60.0f); }, true},
        {"HEADER, rate, = 59.94", [] { return standardFixture({"LFHD"}, 16, 59.94f); }, false},
        {"HEADER, rate, > 59.9", [] { return standardFixture({"LFHD"}, 16, 59.94f); }, true},
        {"HEADER, scale, = 0.1", [] { return withHeader([](C3dBuilder &f) { f.scale = 0.1f; }); },
         false},
        {"HEADER, scale, = -0.5", [] { return withHeader([](C3dBuilder &f) { f.scale = -0.5f; }); },
         true},
        {"HEADER, nosuchitem, = 0", [] { return withPoints(7); }, true},
        // GROUP and PARAM: exact names without regard to case, first group of a name only.
        {"GROUP, analog", [] { return standardFixture(); }, true},
        {"GROUP, analog", [] { return noPointLabels(); }, false},
        {"GROUP, ANALOG, 0", [] { return noPointLabels(); }, true},
        {"GROUP, ANALOG, 0", [] { return standardFixture(); }, false},
        {"GROUP, ANALOG, yes", [] { return standardFixture(); }, false},
        {"GROUP, ANAL", [] { return standardFixture(); }, false},
        {"GROUP", [] { return noPointLabels(); }, true},
        {"PARAM, POINT, RATE", [] { return standardFixture(); }, true},
        {"PARAM, point, rate", [] { return standardFixture(); }, true},
        {"PARAM, POINT, RATE", [] { return rateInSecondPoint(); }, false},
        {"PARAM, POINT, RATE, 0", [] { return rateInSecondPoint(); }, true},
        {"PARAM, ANALOG, RATE", [] { return standardFixture(); }, false},
        {"PARAM, POINT", [] { return noPointLabels(); }, true},
        // PARAM_DATA on character parameters: wildcards, labels of 2 or more characters.
        {"PARAM_DATA, POINT, LABELS, L*",
         [] {
             // Matching ignores case and needs only one label to fit: LFHD fits both L* and l*.
             return withLabels({"RFHD", "LFHD"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, l*",
         [] {
             return withLabels({"RFHD", "LFHD"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, L*",
         [] {
             // A one-character label never matches, so L is not taken by L*.
             return withLabels({"RFHD", "L"});
         },
         false},
        {"PARAM_DATA, POINT, LABELS, L", [] { return withLabels({"L"}); }, false},
        {"PARAM_DATA, POINT, LABELS, [!R]*",
         [] {
             // [!R] matches any one character but R: LFHD fits, while RFHD and RBHD do not.
             return withLabels({"RFHD", "LFHD"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, [!R]*",
         [] {
             return withLabels({"RFHD", "RBHD"});
         },
         false},
        {"PARAM_DATA, POINT, LABELS, *HD", [] { return withLabels({"lfhd"}); }, true},
        {"PARAM_DATA, POINT, LABELS, RHEE, 1",
         [] {
             // The fifth field is a 1-based position: RHEE must be the first label.
             return withLabels({"RHEE", "LHEE"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, RHEE, 1",
         [] {
             // RHEE is second here, so position 1 fails.
             return withLabels({"LHEE", "RHEE"});
         },
         false},
        {"PARAM_DATA, POINT, LABELS, RHEE, 0",
         [] {
             // Position 0 lets the label stand anywhere, and the line fails only when RHEE is
             // absent.
             return withLabels({"LHEE", "RHEE"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, RHEE, 0", [] { return withLabels({"LHEE"}); }, false},
        {"PARAM_DATA, POINT, LABELS, RHEE, abc",
         [] {
             // "abc" reads as 0, so any position will do.
             return withLabels({"LHEE", "RHEE"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, RHEE, -02",
         [] {
             // "-02" reads as -2, and RHEE, second of two, is found.
             return withLabels({"LHEE", "RHEE"});
         },
         true},
        {"PARAM_DATA, POINT, LABELS, RHEE, -3",
         [] {
             C3dBuilder f = withLabels({"LHEE", "RHEE", "RTOE"});
             // With the builder's points set to 2, a negative position searches only the first two
             // labels: RHEE is found, RTOE, the third, is not.
             f.points = 2;
             return f;
         },
         true},
        {"PARAM_DATA, POINT, LABELS, RTOE, -3",
         [] {
             C3dBuilder f = withLabels({"LHEE", "RHEE", "RTOE"});
             f.points = 2;
             return f;
         },
         false},
        {"PARAM_DATA, POINT, LABELS, RHEE, -1, 0", [] { return withLabels({"LHEE"}); }, true},
        {"PARAM_DATA, POINT, LABELS, RHEE, -1, 0", [] { return noPointLabels(); }, true},
        {"PARAM_DATA, POINT, LABELS, RHEE, -1, 0",
         [] {
             // Exists 0 inverts the line: it passes when RHEE is missing or there are no labels at
             // all, and fails here where RHEE is found.
             return withLabels({"LHEE", "RHEE"});
         },
         false},
        {"PARAM_DATA, POINT, LABELS, RHEE", [] { return noPointLabels(); }, false},
        {"PARAM_DATA, POINT, LABELS", [] { return noPointLabels(); }, true},
        // PARAM_DATA on numbers: texts compared, floats at the data's decimals.
        {"PARAM_DATA, ANALOG, USED, 16", [] { return standardFixture({"LFHD"}, 16); }, true},
        {"PARAM_DATA, ANALOG, USED, 16", [] { return standardFixture({"LFHD"}, 8); }, false},
        {"PARAM_DATA, ANALOG, USED, 16.0", [] { return standardFixture({"LFHD"}, 16); }, false},
        {"PARAM_DATA, ANALOG, USED, +16", [] { return standardFixture({"LFHD"}, 16); }, false},
        {"PARAM_DATA, ANALOG, USED, 1*", [] { return standardFixture({"LFHD"}, 16); }, false},
        {"PARAM_DATA, POINT, RATE, 60.0", [] { return standardFixture({"LFHD"}, 16, 60.04f); },
         true},
        {"PARAM_DATA, POINT, RATE, 60.0", [] { return standardFixture({"LFHD"}, 16, 60.06f); },
         false},
        {"PARAM_DATA, POINT, RATE, 60", [] { return standardFixture({"LFHD"}, 16, 59.94f); }, true},
        {"PARAM_DATA, POINT, RATE, 60.00", [] { return standardFixture({"LFHD"}, 16, 59.94f); },
         false},
        {"PARAM_DATA, DATA, WORDS, -1",
         [] { return withValue([](C3dBuilder &f) { f.addIntParam(3, "WORDS", {-1}); }); }, true},
        {"PARAM_DATA, DATA, WORDS, 65535",
         [] { return withValue([](C3dBuilder &f) { f.addIntParam(3, "WORDS", {-1}); }); }, false},
        {"PARAM_DATA, DATA, BYTES, 200",
         [] { return withValue([](C3dBuilder &f) {
                  // Numbers compare as text, with no wildcards: integers print plainly, so "16.0",
                  // "+16" and "1*" miss 16; a word of -1 prints "-1", not 65535; bytes print
                  // unsigned. Floats print with the pattern's decimals: 60.04 at one is "60.0",
                  // 60.06 is "60.1", 59.94 at none is "60" and at two "59.94"; -0.001 at two is
                  // "-0.00".
                  f.addByteParam(3, "BYTES", {7, 200});
              }); },
         true},
        {"PARAM_DATA, DATA, BYTES, 200, 1",
         [] { return withValue([](C3dBuilder &f) {
                  // 200 is the second value, so position 1 fails.
                  f.addByteParam(3, "BYTES", {7, 200});
              }); },
         false},
        {"PARAM_DATA, DATA, BYTES, 7, -2",
         [] { return withValue([](C3dBuilder &f) {
                  f.addByteParam(3, "BYTES", {7, 200});
              }); },
         false},
        {"PARAM_DATA, DATA, REALS, -0.00",
         [] { return withValue([](C3dBuilder &f) { f.addFloatParam(3, "REALS", {-0.001f}); }); },
         true},
        {"PARAM_DATA, DATA, REALS, 0.00",
         [] { return withValue([](C3dBuilder &f) { f.addFloatParam(3, "REALS", {-0.001f}); }); },
         false},
        {"PARAM_DATA, DATA, REALS, 1.2.3",
         [] { return withValue([](C3dBuilder &f) { f.addFloatParam(3, "REALS", {1.5f}); }); },
         false},
        // Unknown keywords and comments pass; a comment cuts a line short.
        {"NOSUCH, 1, 2", [] { return noPointLabels(); }, true},
        {"; GROUP, NOPE", [] { return noPointLabels(); }, true},
        {"   ", [] { return noPointLabels(); }, true},
        {"GROUP, NOPE ; GROUP, POINT", [] { return noPointLabels(); }, false},
        {"GROUP, POINT ; GROUP, NOPE", [] { return noPointLabels(); }, true},
    };
    // Each case runs twice: on a model read whole, and through SearchFilter on a model opened with
    // only the scope the filter asks for; both must give the same answer.
    for (const LineCase &c : cases) {
        const std::string bytes = c.fixture().build();
        CC3d c3d;
        ASSERT_TRUE(seekwell_test::readBytes(c3d, bytes)) << c.line;
        EXPECT_EQ(seekwell::PassesFilterLine(c3d, c.line), c.passes) << "line \"" << c.line << "\"";
        // A search reads the line once and each file only as far as the line asks.
        const seekwell::SearchFilter filter({c.line});
        CC3d scoped;
        ASSERT_TRUE(
            scoped.OpenBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), filter.Scope()))
            << c.line;
        EXPECT_EQ(filter.Passes(scoped), c.passes) << "search filter \"" << c.line << "\"";
    }
}

TEST(FilterLine, GivesHeaderItems_WhenNamedWithoutRegardToCase)
{
    // Three labels, 16 analog channels and a rate of 50, with the other header values set just
    // below.
    C3dBuilder f = standardFixture({"A", "B", "C"}, 16, 50.0f);
    f.firstFrame = 5;
    f.lastFrame = 105;
    f.maxGap = 10;
    f.scale = -0.25f;
    CC3d c3d;
    ASSERT_TRUE(seekwell_test::readBytes(c3d, f.build()));
    // Item names match regardless of case.
    EXPECT_EQ(seekwell::GetHeaderItemValue("Video", c3d), 3.0f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("ANALOG", c3d), 16.0f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("firstframe", c3d), 5.0f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("lastFrame", c3d), 105.0f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("intgap", c3d), 10.0f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("scale", c3d), -0.25f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("avratio", c3d), 4.0f);
    EXPECT_EQ(seekwell::GetHeaderItemValue("rate", c3d), 50.0f);
    // An item the header does not know reads as 0.
    EXPECT_EQ(seekwell::GetHeaderItemValue("frames", c3d), 0.0f);
}

TEST(FilterLine, EndsAtTheFirstFailingLine_WhenLinesCombine)
{
    CC3d c3d;
    ASSERT_TRUE(seekwell_test::readBytes(c3d, withEvents(2).build()));
    using Lines = std::vector<std::string>;
    // No lines, or only blank and comment lines, pass.
    EXPECT_TRUE(seekwell::PassesFilter(c3d, Lines{}));
    EXPECT_TRUE(seekwell::PassesFilter(c3d, Lines{";Hip markers", "", "  ", "; more"}));
    EXPECT_TRUE(seekwell::PassesFilter(c3d, Lines{"GROUP, POINT", "EVENTS", "HEADER, video, = 3"}));
    // "EVENTS, 0" fails on a file with two events, so the whole list fails, whatever the ANALOG
    // line would give.
    EXPECT_FALSE(seekwell::PassesFilter(c3d, Lines{"GROUP, POINT", "EVENTS, 0", "GROUP, ANALOG"}));
    // A HEADER line without an operator fails, and the list fails with it.
    EXPECT_FALSE(seekwell::PassesFilter(c3d, Lines{"HEADER, video, 3", "EVENTS"}));
    // SearchFilter must give the same answers as PassesFilter for the same lists.
    for (const Lines &lines : {Lines{}, Lines{";Hip markers", "", "  ", "; more"},
                               Lines{"GROUP, POINT", "EVENTS", "HEADER, video, = 3"}})
        EXPECT_TRUE(seekwell::SearchFilter(lines).Passes(c3d));
    for (const Lines &lines :
         {Lines{"GROUP, POINT", "EVENTS, 0", "GROUP, ANALOG"}, Lines{"HEADER, video, 3", "EVENTS"}})
        EXPECT_FALSE(seekwell::SearchFilter(lines).Passes(c3d));
}

// Texts padded with zero bytes end at their own first zero byte: units and labels match as the
// other readers read them, whole or through a scoped read; the header's channel count follows
// ANALOG:USED where word 3 holds it.
TEST(FilterLine, MatchesZeroPaddedTextsAndChannelCountsAsTheOtherReadersReadThem)
{
    C3dBuilder f = standardFixture();
    // Three 4-character texts in 12 bytes; each ends at its first zero byte and trailing spaces
    // are trimmed, so they read "mm", "V" and "mV", and the x after the zero is never seen.
    f.addRawParam(2, "UNITS", -1, {4, 3}, std::string("mm\0\0V   mV\0x", 12));
    // Here lines must see 16 analog channels, not 2.
    C3dBuilder counts = C3dBuilder::channelCountWordFile(testing_support::C3dProcessor::Pc);
    const struct
    {
        const C3dBuilder &file;
        std::vector<std::string> passes, fails;
    } cases[] = {
        {f,
         {"PARAM_DATA, ANALOG, UNITS, MM", "PARAM_DATA, ANALOG, UNITS, MV, -1",
          "PARAM_DATA, ANALOG, UNITS, mm, 1"},
         // V is one character once trimmed, which never matches.
         {"PARAM_DATA, ANALOG, UNITS, MM?*", "PARAM_DATA, ANALOG, UNITS, *X",
          "PARAM_DATA, ANALOG, UNITS, V*"}},
        {counts,
         {"HEADER, analog, = 16", "PARAM_DATA, ANALOG, LABELS, A016, -2"},
         {"HEADER, analog, = 2"}},
    };
    for (const auto &c : cases) {
        const std::string bytes = c.file.build();
        CC3d c3d;
        ASSERT_TRUE(seekwell_test::readBytes(c3d, bytes));
        for (const std::string &line : c.passes) {
            EXPECT_TRUE(seekwell::PassesFilterLine(c3d, line)) << line;
            const seekwell::SearchFilter filter({line});
            CC3d scoped;
            ASSERT_TRUE(scoped.OpenBytes(std::as_bytes(std::span(bytes.data(), bytes.size())),
                                         filter.Scope()));
            EXPECT_TRUE(filter.Passes(scoped)) << line;
        }
        // Failing lines are checked on the whole read only.
        for (const std::string &line : c.fails)
            EXPECT_FALSE(seekwell::PassesFilterLine(c3d, line)) << line;
    }
}

TEST(SearchFilter, AsksForTheNamesAndEventsOfItsLines_WhenLinesCanFail)
{
    // Only lines that need something present add to the scope: "GROUP, Analog" adds Analog as
    // written, and PARAM and PARAM_DATA lines with enough fields add their group and parameter
    // pair; comments, HEADER, unknown keywords, too-short lines and lines with exists 0 add
    // nothing.
    const seekwell::SearchFilter filter({"; comment", "GROUP, Analog", "PARAM, POINT, RATE",
                                         "PARAM_DATA, point, LABELS, L*", "HEADER, video, > 2",
                                         "PARAM, FORCE_PLATFORM", "NOSUCH, A, B",
                                         "GROUP, analog, 0", "PARAM, point, rate, 0"});
    const seekwell::ReadScope &scope = filter.Scope();
    // No EVENTS line here, so events are not asked for; "EVENTS, 0" asks for them even though it
    // needs none.
    EXPECT_FALSE(scope.events);
    EXPECT_EQ(scope.groups, (std::vector<std::string>{"Analog"}));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(scope.parameters, (Pairs{{"POINT", "RATE"}, {"point", "LABELS"}}));
    EXPECT_TRUE(seekwell::SearchFilter({"EVENTS, 0"}).Scope().events);
    // A HEADER line asks for no group.
    EXPECT_TRUE(seekwell::SearchFilter({"HEADER, analog, = 0"}).Scope().groups.empty());
}

// Spot values of the real files: processor, points, channels, rate, groups and labels.
struct CorpusCase
{
    const char *file;
    std::vector<std::string> passes;
    std::vector<std::string> fails;
};

TEST(FilterLine, PassesAndFailsLinesAsTheirContentsSay_WhenGivenTheRealFiles)
{
    // Under the C3D standard a negative header scale, as in the Vicon file, marks float data and a
    // positive one integers, which the DEC_integer lines bracket between 0.1449 and 0.1450; "DAPH"
    // fails where "DAPH*" passes because a name without wildcards must match whole.
    const CorpusCase cases[] = {
        {"c3d/Vicon.c3d",
         {"HEADER, video, = 51",
          "HEADER, analog, = 38",
          "HEADER, rate, = 100",
          "HEADER, avratio, = 20",
          "HEADER, firstframe, = 1",
          "HEADER, lastframe, = 580",
          "HEADER, scale, < 0",
          "GROUP, POINT",
          "GROUP, analog",
          "PARAM, POINT, LABELS",
          "PARAM, ANALOG, USED",
          "PARAM_DATA, ANALOG, USED, 38",
          "PARAM_DATA, POINT, RATE, 100",
          "PARAM_DATA, POINT, USED, 51",
          "PARAM_DATA, POINT, LABELS, *, -3",
          "EVENTS, 0",
          "PARAM_DATA, POINT, LABELS, boite:*",
          "PARAM_DATA, SUBJECTS, NAMES, DAPH*",
          "PARAM_DATA, ANALOG, LABELS, VOLTAGE.[0-9]",
          "PARAM_DATA, SUBJECTS, NAMES, D*, 1, 0"},
         {"HEADER, video, <> 51", "GROUP, NOSUCHGROUP", "PARAM, POINT, NOSUCH", "EVENTS",
          "PARAM_DATA, ANALOG, USED, 37", "PARAM_DATA, POINT, LABELS, *, -1, 0",
          "PARAM_DATA, SUBJECTS, NAMES, DAPH", "PARAM_DATA, ANALOG, LABELS, VOLTAGE.[0-9], -2, 0"}},
        {"c3d/Optotrak.c3d",
         {"HEADER, video, = 54", "HEADER, analog, = 0", "HEADER, rate, = 30",
          "HEADER, lastframe, = 1149", "PARAM_DATA, POINT, FRAMES, 1149",
          "PARAM_DATA, POINT, LABELS, marker_5?, -3", "PARAM_DATA, POINT, UNITS, MM"},
         {"HEADER, analog, > 0", "PARAM_DATA, POINT, FRAMES, 29", "EVENTS",
          "PARAM_DATA, POINT, LABELS, MARKER_5?, 40"}},
        {"c3d/FP_Type3.c3d",
         {"HEADER, video, = 34", "HEADER, analog, = 16", "HEADER, rate, = 250",
          "HEADER, firstframe, = 1166", "HEADER, lastframe, = 1167", "GROUP, FORCE_PLATFORM",
          "PARAM_DATA, FORCE_PLATFORM, TYPE, 3", "PARAM_DATA, FORCE_PLATFORM, USED, 2"},
         {"PARAM_DATA, FORCE_PLATFORM, TYPE, 2", "EVENTS", "GROUP, FORCE_PLATFORM, 0"}},
        {"c3d/DEC_integer.c3d",
         {"HEADER, video, = 23", "HEADER, rate, = 25", "HEADER, firstframe, = 0",
          "HEADER, lastframe, = 669", "HEADER, scale, > 0.1449", "HEADER, scale, < 0.1450",
          "HEADER, analog, = 0", "PARAM_DATA, POINT, USED, 23", "PARAM_DATA, POINT, RATE, 25.0",
          "PARAM_DATA, POINT, LABELS, ?FHD, 1", "PARAM_DATA, POINT, X_SCREEN, +X",
          "GROUP, ANALOG, 0", "EVENTS, 0"},
         {"HEADER, scale, < 0", "PARAM_DATA, POINT, LABELS, RFHD, 1", "GROUP, ANALOG"}},
    };
    for (const CorpusCase &c : cases) {
        std::string path;
        CC3d c3d;
        // When a corpus file cannot be opened the test returns at once, leaving it and any later
        // files unchecked.
        if (!seekwell_test::openCorpusFile(c.file, c3d, path))
            return;
        for (const std::string &line : c.passes)
            EXPECT_TRUE(seekwell::PassesFilterLine(c3d, line)) << c.file << ": " << line;
        for (const std::string &line : c.fails)
            EXPECT_FALSE(seekwell::PassesFilterLine(c3d, line)) << c.file << ": " << line;
        // The same through search filters over models that keep only what their lines ask.
        const auto passes = [&](const std::vector<std::string> &lines) {
            const seekwell::SearchFilter filter(lines);
            CC3d scoped;
            scoped.SetFileName(path);
            return scoped.Open(filter.Scope()) && filter.Passes(scoped);
        };
        // All passing lines must pass together as one filter; failing lines are tried one at a
        // time, since a list fails as soon as any of its lines does.
        EXPECT_TRUE(passes(c.passes)) << c.file;
        for (const std::string &line : c.passes)
            EXPECT_TRUE(passes({line})) << c.file << ": " << line;
        for (const std::string &line : c.fails)
            EXPECT_FALSE(passes({line})) << c.file << ": " << line;
    }
}

} // namespace
