// The section rules: each dialog's checks in their order with their messages, new sections,
// Delete and Fill with its refused cases, the pane choice and the kept column widths.
#include "stavlo/app/SectionRules.h"

#include "common/Spline.h"
#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace stavlo;

namespace {

// A file holding the sections "Knee" (numeric) and "Notes" (text).
struct TwoSections
{
    // Opened from bytes with CRLF line ends: a title line, a numeric section "Knee" of dimension 2
    // with two value rows, and a text section "Notes" holding one line.
    CGcd gcd;
    TwoSections()
    {
        EXPECT_TRUE(gcd.Open("#!DST-2.0 t\r\n!Knee-2\r\n1 2\r\n3 4\r\n$Notes\r\nwalk\r\n"));
    }
};

// A numeric section of rows x columns whose value (r, c) is f(r, c).
template <typename F>
std::unique_ptr<CGcdData> Section(int rows, int columns, F f, bool avg = false)
{
    // When averaged, dims gets half the columns, because each row carries a mean and a deviation
    // for every column. For example, Section(6, 2, f, true) makes dims {1} with two values a row.
    // Averaged sections also get a nonzero file count.
    NewNumericFields fields;
    fields.name = "S";
    fields.samples = static_cast<unsigned>(rows);
    fields.dims = {avg ? columns / 2 : columns};
    fields.average = avg;
    fields.filesInAverage = avg ? 2 : 0;
    auto s = MakeNumericSection(fields);
    // The stream is row-major: every column of row 0, then row 1, and so on. SetValuesFromStream
    // is told how many values make up one row.
    std::vector<float> stream;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            stream.push_back(f(r, c));
    s->SetValuesFromStream(stream, columns);
    return s;
}

} // namespace

// The cases are ordered so that each one trips only the first check it meets. "  " with zero
// samples reports the empty name, not the samples. "Hip" averaged with zero samples reports the
// samples before the files. "kNEE" and "notes" show that existing names match without regard to
// case, for numeric and text sections alike. The last two cases pass: 255 files is accepted, and
// blanks around a name pass while a blank inside one is refused.
TEST(StavloSectionRules, AddNumericChecks_InOrderWithTheirMessages)
{
    TwoSections file;
    const struct
    {
        const char *name;
        bool average;
        unsigned files;
        unsigned samples;
        std::vector<int> dims;
        std::string message;
    } cases[] = {
        {"", false, 0, 51, {}, kMsgNameEmpty},
        {"  ", false, 0, 0, {}, kMsgNameEmpty},
        {"Knee-3", false, 0, 0, {}, kMsgNameDash},
        {"Knee Angle", false, 0, 51, {}, kMsgNameBlank},
        {"kNEE", false, 0, 51, {}, kMsgNameExists},
        {"notes", false, 0, 51, {}, kMsgNameExists},
        {"Hip", true, 0, 0, {}, kMsgSamplesZero},
        {"Hip", true, 0, 51, {}, kMsgFilesZero},
        {"Hip", true, 256, 51, {}, kMsgFilesTooMany},
        {"Hip", false, 0, 51, {65536}, kMsgDimension},
        {"Hip", false, 0, 51, {0}, kMsgDimension},
        {"Hip", false, 0, 2, {65535, 65535, 65535}, "too large"},
        {"Hip", false, 0, 4294967295u, {3}, "too large"},
        {"Hip", true, 255, 51, {65535}, ""},
        {" Hip ", false, 0, 51, {3, 2}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Aggregate order is name, average, files, samples, dims.
        NewNumericFields fields{c.name, c.average, c.files, c.samples, c.dims};
        const std::string message = CheckNewNumeric(file.gcd, fields);
        // For the size cases only the words "too large" must appear somewhere in the message. Here
        // 2 x 65535 x 65535 x 65535 values, or 4294967295 samples x 3, exceed the limit.
        if (std::string(c.message) == "too large")
            EXPECT_NE(message.find("too large"), std::string::npos) << message;
        else
            EXPECT_EQ(message, c.message);
    }
}

// DimensionEntry trims blanks and drops a fraction ("2.5" gives 2). It accepts only 1..65535, and
// gives no value for zero, negatives, words, overflowing digits or empty text.
TEST(StavloSectionRules, DimensionEntries)
{
    const struct
    {
        const char *text;
        std::optional<int> value;
    } cases[] = {{"2", 2},  {" 7 ", 7}, {"2.5", 2},  {"65535", 65535},    {"65536", {}},
                 {"0", {}}, {"-3", {}}, {"abc", {}}, {"99999999999", {}}, {"", {}}};
    for (const auto &c : cases)
        EXPECT_EQ(DimensionEntry(c.text), c.value) << c.text;
}

// Text sections pass the same name checks as numeric ones, and are then refused when they have no
// lines. A blank-padded name that is otherwise free is accepted.
TEST(StavloSectionRules, TextSectionAndRenameChecks)
{
    TwoSections file;
    const struct
    {
        const char *name;
        std::vector<std::string> lines;
        std::string message;
    } adds[] = {
        {"a-b", {"x"}, kMsgNameDash},     {"  ", {"x"}, kMsgNameEmpty},
        {"NOTES", {"x"}, kMsgNameExists}, {"Trial", {}, kMsgNoLines},
        {" Trial ", {"x"}, ""},
    };
    for (const auto &c : adds) {
        // A copy is passed, so the case's own name is left as written.
        std::string name = c.name;
        EXPECT_EQ(CheckNewTextSection(file.gcd, name, c.lines), c.message) << c.name;
    }

    // Renaming "Knee" to itself in another case, or padded with blanks, is NoChange with no
    // message. Each Refuse comes with its message, and even a text section's name counts as taken.
    const struct
    {
        const char *newName;
        RenameCheck check;
        std::string message;
    } renames[] = {
        {"KNEE", RenameCheck::NoChange, ""},
        {" knee ", RenameCheck::NoChange, ""},
        {"", RenameCheck::Refuse, kMsgNameEmpty},
        {"K-1", RenameCheck::Refuse, kMsgNameDash},
        {"Notes", RenameCheck::Refuse, kMsgNameExists},
        {"Ankle", RenameCheck::Accept, ""},
    };
    for (const auto &c : renames) {
        std::string name = c.newName;
        std::string message;
        EXPECT_EQ(CheckSectionName(file.gcd, "Knee", name, message), c.check) << c.newName;
        EXPECT_EQ(message, c.message) << c.newName;
    }

    // A line is refused when it is empty or begins with '!' or '$', the characters that open
    // section titles in the file text. A '!' anywhere else is fine.
    for (const auto &[line, ok] : std::vector<std::pair<std::string, bool>>{
             {"walk", true}, {"", false}, {"!Knee", false}, {"$Notes", false}, {"a!", true}})
        EXPECT_EQ(IsWritableTextLine(line), ok) << line;
}

// An averaged section of dimension 3 has six values a row, a mean and a deviation for each of
// three columns. Its title carries the file count, 4. New values are zero, written with 8
// decimals, each followed by a space, with CRLF line ends.
TEST(StavloSectionRules, NewNumericSection_TitleValuesAndZeroLines)
{
    NewNumericFields fields{"Knee", true, 4, 3, {3}};
    auto s = MakeNumericSection(fields);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetHeader(), "!Knee-3 4");
    EXPECT_EQ(s->GetValuesPerRow(), 6);
    EXPECT_EQ(s->GetColumnCount(), 3);
    std::string out;
    s->Write(out);
    const std::string zeros = "0.00000000 0.00000000 0.00000000 0.00000000 0.00000000 "
                              "0.00000000 \r\n";
    EXPECT_EQ(out, "!Knee-3 4\r\n" + zeros + zeros + zeros);
    // With no dimensions and no averaging a row holds one value.
    EXPECT_EQ(ValuesPerRow({}, false), 1);
    // 2 x 65535 x 65535 = 8589672450. The expected result is kMaxSectionValues + 1 whenever this
    // exceeds the cap, so the check holds for any cap value.
    EXPECT_EQ(ValuesPerRow({65535, 65535}, true), 2LL * 65535 * 65535 > kMaxSectionValues
                                                      ? kMaxSectionValues + 1
                                                      : 2LL * 65535 * 65535);
}

// Column 0 is r*r/2 - r and column 1 is the constant 7.25. Samples 3 and 5 are refilled from a
// spline through the other eight, with x being the sample index.
TEST(StavloDeleteAndFill, FillsSelectedSamplesBySplineThroughTheOthers)
{
    // Ten samples of two columns: a curve and a constant.
    auto s = Section(10, 2, [](int r, int c) {
        return c == 0 ? 0.5f * static_cast<float>(r * r) - static_cast<float>(r) : 7.25f;
    });
    const std::vector<float> before = s->GetValues();
    ASSERT_EQ(DeleteAndFill(*s, {3, 5}), FillResult::Filled);

    std::vector<float> x, y;
    for (int i = 0; i < 10; ++i)
        if (i != 3 && i != 5) {
            x.push_back(static_cast<float>(i));
            y.push_back(before[static_cast<std::size_t>(i)]);
        }
    // The expected values are rebuilt with the same spline calls and the same two end arguments 0,
    // 0.
    std::vector<float> y2(x.size());
    ASSERT_TRUE(common::ComputeSpline(x, y, 0.0f, 0.0f, y2));
    for (const int i : {3, 5}) {
        float expected = 0.0f;
        ASSERT_TRUE(common::InterpolateSpline(x, y, y2, static_cast<float>(i), expected));
        // Stored through its 8-decimal text.
        EXPECT_EQ(s->GetValue(i, 0),
                  static_cast<float>(platform::parseDouble(platform::formatFixed(expected, 8))));
        // The true curve differs from the spline's value here, so a fill that left the value alone
        // would fail.
        EXPECT_NE(s->GetValue(i, 0), before[static_cast<std::size_t>(i)]);
        // A spline through a constant gives back the constant.
        EXPECT_EQ(s->GetValue(i, 1), 7.25f);
    }
    for (int i = 0; i < 10; ++i) {
        if (i != 3 && i != 5) {
            EXPECT_EQ(s->GetValue(i, 0), before[static_cast<std::size_t>(i)]) << i;
        }
    }
    // Stale lines make the next write regenerate the text from the filled values.
    EXPECT_TRUE(s->AreLinesStale());
}

// Two values a row, a mean and its deviation. Filling sample 2 changes only the means.
TEST(StavloDeleteAndFill, AveragedSection_DeviationsUnchanged)
{
    auto s = Section(
        6, 2, [](int r, int c) { return c == 0 ? float(r) : 0.5f + float(r); }, true);
    ASSERT_EQ(DeleteAndFill(*s, {2}), FillResult::Filled);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(s->GetValue(r, 1), 0.5f + float(r));
}

// The result is Nothing when no selected sample lies inside the section or the section has one
// sample. It is TooFewKnots when fewer than two samples would remain to fit through. Indices
// outside 0..rows-1 are dropped and duplicates count once, so {1, 1, 1} leaves three knots. The
// value count never changes, and values stay untouched unless the result is Filled.
TEST(StavloDeleteAndFill, RefusedAndEmptyCases)
{
    auto text = MakeTextSection("Notes", {"a", "b", "c"});
    const struct
    {
        const char *name;
        int rows;
        std::vector<int> selected;
        FillResult result;
    } cases[] = {
        {"no selection", 10, {}, FillResult::Nothing},
        {"one-sample section", 1, {0}, FillResult::Nothing},
        {"all selected", 4, {0, 1, 2, 3}, FillResult::TooFewKnots},
        {"all but one selected", 4, {0, 1, 3}, FillResult::TooFewKnots},
        {"only samples past the end", 4, {4, 9, -1}, FillResult::Nothing},
        {"past the end left out", 4, {1, 70000}, FillResult::Filled},
        {"duplicates count once", 4, {1, 1, 1}, FillResult::Filled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Section(c.rows, 1, [](int r, int) { return float(r * r); });
        const std::vector<float> before = s->GetValues();
        EXPECT_EQ(DeleteAndFill(*s, c.selected), c.result);
        EXPECT_EQ(s->GetValues().size(), before.size());
        if (c.result != FillResult::Filled) {
            EXPECT_EQ(s->GetValues(), before);
        }
    }
    // A text section has nothing to fill.
    EXPECT_EQ(DeleteAndFill(*text, {1}), FillResult::Nothing);
}

// Plots appear only for a numeric section of more than one sample with plots on. A null section, a
// text section or a single sample gets the table.
TEST(StavloSectionRules, PaneAndWindow)
{
    auto text = MakeTextSection("Notes", {"a"});
    auto one = Section(1, 2, [](int, int) { return 0.0f; });
    auto many = Section(5, 2, [](int, int) { return 0.0f; });
    EXPECT_EQ(PaneFor(nullptr, true), PaneKind::Table);
    EXPECT_EQ(PaneFor(text.get(), true), PaneKind::Table);
    EXPECT_EQ(PaneFor(one.get(), true), PaneKind::Table);
    EXPECT_EQ(PaneFor(many.get(), true), PaneKind::Plot);
    EXPECT_EQ(PaneFor(many.get(), false), PaneKind::Table);

    // A window is kept when 0 <= first < last < samples; otherwise it becomes the whole range
    // 0..samples-1. For example, {5, 9} in 6 samples becomes {0, 5}, and {3, 3} becomes {0, 9}.
    const struct
    {
        int first, last, samples, keptFirst, keptLast;
    } windows[] = {{2, 4, 10, 2, 4}, {0, 9, 10, 0, 9},  {5, 9, 6, 0, 5},
                   {3, 3, 10, 0, 9}, {-1, 4, 10, 0, 9}, {0, 0, 1, 0, 0}};
    for (const auto &w : windows) {
        int first = w.first, last = w.last;
        KeepWindow(first, last, w.samples);
        EXPECT_EQ(first, w.keptFirst);
        EXPECT_EQ(last, w.keptLast);
    }
}

// With no text the width is 250. The values 25, 180 and 1000 are kept, while 20, 1001 and "abc"
// fall back to 300.
TEST(StavloSectionRules, ColumnWidthFile)
{
    const struct
    {
        std::optional<std::string> text;
        int width;
    } cases[] = {{std::nullopt, 250}, {"20", 300},  {"25", 25},  {"1000", 1000},
                 {"1001", 300},       {"abc", 300}, {"180", 180}};
    for (const auto &c : cases)
        EXPECT_EQ(ColumnWidthFromText(c.text), c.width) << c.text.value_or("(missing)");
    // The key is "list" followed by both arguments as digits.
    EXPECT_EQ(ColumnWidthKey(0, 0), "list00");
    EXPECT_EQ(ColumnWidthKey(2, 1), "list21");
}
