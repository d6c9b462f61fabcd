// One section of the editor: title rebuilt from its parts, key, value and row edits, and the
// lines the writer regenerates.
#include "stavlo/CGcdData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using stavlo::CGcdData;

namespace {

// Two columns of three rows: column 0 holds 1, 2, 3 and column 1 holds 10, 20, 30.
CGcdData twoColumns()
{
    // The stream is row by row, two values a row, while GetValues returns column by column: {1, 2,
    // 3, 10, 20, 30}.
    CGcdData section;
    section.SetName("Knee");
    section.SetDims({2});
    section.SetValuesFromStream(std::vector<float>{1, 10, 2, 20, 3, 30}, 2);
    return section;
}

} // namespace

// The title is '!' for numeric or '$' for text, then the name and each dimension after a '-'. An
// averaged section adds a space and its file count, even 0 or 255, and an unaveraged one drops the
// count.
TEST(StavloGcdData, BuildTitle_WritesKindNameDimensionsAndCount)
{
    struct Case
    {
        std::uint8_t text;
        const char *name;
        std::vector<std::uint16_t> dims;
        bool average;
        std::uint8_t files;
        const char *title;
    };
    const std::vector<Case> cases = {
        {0, "Knee", {3, 2}, true, 12, "!Knee-3-2 12"}, {1, "Notes", {}, false, 0, "$Notes"},
        {0, "Cadence", {}, true, 5, "!Cadence 5"},     {0, "Cadence", {}, false, 5, "!Cadence"},
        {0, "Zero", {0}, true, 0, "!Zero-0 0"},        {0, "Many", {}, true, 255, "!Many 255"},
    };
    for (const Case &c : cases) {
        CGcdData section;
        section.SetText(c.text != 0);
        section.SetName(c.name);
        section.SetDims(c.dims);
        section.SetAverage(c.average, c.files);
        section.BuildTitle();
        EXPECT_EQ(section.GetHeader(), c.title);
        EXPECT_EQ(section.WriteProblem(), "") << c.title;
    }
}

// Only ASCII capital letters are kept; digits, lower case, '_' and a byte above 127 are not.
TEST(StavloGcdData, MakeKey_KeepsUpperCaseLettersOnly)
{
    for (const auto &[name, key] : {std::pair{"LeftKneeAngle", "LKA"},
                                    {"pelvis", ""},
                                    {"R_Hip2X", "RHX"},
                                    {"\xc4gypten", ""}}) {
        CGcdData section;
        section.SetName(name);
        section.MakeKey();
        EXPECT_EQ(section.GetKey(), key) << name;
    }
}

// Only the leading decimal number is read, so "7x" gives 7 and "1,5" gives 1. Infinities, NaN, hex
// and non-numbers give 0. Out-of-range values clamp to plus or minus FLT_MAX. Any accepted call
// marks the lines stale.
TEST(StavloGcdData, SetValue_StoresDecimalNumbersAndMarksLinesStale)
{
    const std::vector<std::pair<const char *, float>> cases = {
        {"1.5", 1.5f},      {" -2.25", -2.25f},   {"+.5", 0.5f},  {"1e3", 1000.0f},
        {"abc", 0.0f},      {"", 0.0f},           {"7x", 7.0f},   {"1,5", 1.0f},
        {"inf", 0.0f},      {"-nan", 0.0f},       {"0x10", 0.0f}, {"Infinity", 0.0f},
        {"1e300", FLT_MAX}, {"-1e999", -FLT_MAX},
    };
    for (const auto &[text, value] : cases) {
        CGcdData section = twoColumns();
        section.SetValue(2, 1, text);
        EXPECT_EQ(section.GetValue(2, 1), value) << text;
        EXPECT_EQ(section.GetValue(2, 0), 3.0f);
        EXPECT_TRUE(section.AreLinesStale());
    }
}

// An insert at row k puts the given value into every column at k, and k equal to the row count
// appends a row.
TEST(StavloGcdData, RowEdits_MoveEveryColumn)
{
    struct Case
    {
        const char *name;
        bool insert;
        int row;
        std::vector<float> values; // column by column afterwards
    };
    const std::vector<Case> cases = {
        {"InsertFirst", true, 0, {0, 1, 2, 3, 0, 10, 20, 30}},
        {"InsertMiddle", true, 1, {1, 0, 2, 3, 10, 0, 20, 30}},
        {"InsertAtEnd", true, 3, {1, 2, 3, 0, 10, 20, 30, 0}},
        {"DeleteFirst", false, 0, {2, 3, 20, 30}},
        {"DeleteMiddle", false, 1, {1, 3, 10, 30}},
        {"DeleteLast", false, 2, {1, 2, 10, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CGcdData section = twoColumns();
        if (c.insert)
            EXPECT_TRUE(section.InsertRow(c.row, 0.0f));
        else
            section.DeleteRow(c.row);
        EXPECT_EQ(section.GetValues(), c.values);
        EXPECT_EQ(section.GetRows(), c.insert ? 4 : 2);
        EXPECT_TRUE(section.AreLinesStale());
    }
}

// Rows or columns outside the section change no value and leave the lines as kept. A text section
// refuses value rows, and its lines survive being marked stale; its empty header writes as an
// empty first line.
TEST(StavloGcdData, RowEdits_OutsideTheSectionChangeNothing)
{
    CGcdData section = twoColumns();
    EXPECT_FALSE(section.InsertRow(4, 1.0f));
    EXPECT_FALSE(section.InsertRow(-1, 1.0f));
    section.DeleteRow(3);
    section.DeleteRow(-1);
    section.SetValue(3, 0, "5");
    section.SetValue(0, 2, "5");
    EXPECT_EQ(section.GetValues(), (std::vector<float>{1, 2, 3, 10, 20, 30}));
    EXPECT_FALSE(section.AreLinesStale());

    CGcdData text;
    text.SetText(true);
    text.SetLines({"a"});
    EXPECT_FALSE(text.InsertRow(0, 1.0f));
    text.MarkLinesStale();
    std::string out;
    text.Write(out);
    EXPECT_EQ(out, "\r\na\r\n") << "a text section keeps its lines";
}

// The column count survives losing every row, so one insert gives one full row of two values.
TEST(StavloGcdData, DeleteRow_DownToNoRows)
{
    CGcdData section = twoColumns();
    for (int i = 0; i < 3; ++i)
        section.DeleteRow(0);
    EXPECT_EQ(section.GetRows(), 0);
    EXPECT_TRUE(section.GetValues().empty());
    EXPECT_TRUE(section.InsertRow(0, 4.0f));
    EXPECT_EQ(section.GetValues(), (std::vector<float>{4, 4}));
}

// The lines read from the file are written verbatim until an edit marks them stale. Then every row
// is regenerated from the values with 8 decimals, each value followed by a space.
TEST(StavloGcdData, Write_RegeneratesStaleLinesOnly)
{
    CGcdData section = twoColumns();
    section.SetHeader("!Knee-2 3");
    section.SetAverage(true, 3); // one mean and one deviation a row
    section.SetLines({"kept as read"});
    std::string kept;
    section.Write(kept);
    EXPECT_EQ(kept, "!Knee-2 3\r\nkept as read\r\n");

    section.SetValue(0, 1, "0.125");
    std::string regenerated;
    section.Write(regenerated);
    EXPECT_EQ(regenerated, "!Knee-2 3\r\n1.00000000 0.12500000 \r\n"
                           "2.00000000 20.00000000 \r\n3.00000000 30.00000000 \r\n");
    EXPECT_FALSE(section.AreLinesStale());
    EXPECT_EQ(section.GetLines().size(), 3u);
}

// Unaveraged, each column's range is its own minimum and maximum, and the user range defaults to
// column 0's.
TEST(StavloGcdData, CalcRanges_UsesMeanAndDeviationOfAveragedColumns)
{
    CGcdData section = twoColumns();
    section.CalcRanges();
    ASSERT_EQ(section.GetRanges().size(), 2u);
    EXPECT_EQ(section.GetRanges()[1].fMin, 10.0f);
    EXPECT_EQ(section.GetRanges()[1].fMax, 30.0f);
    EXPECT_EQ(section.GetUserMin(), 1.0f);
    EXPECT_EQ(section.GetUserMax(), 3.0f);

    // Averaged, column 0 is a mean and column 1 its deviation, so the range is mean minus or plus
    // deviation across rows. Row 2 gives 3 - 30 = -27 and 3 + 30 = 33.
    section.SetAverage(true, 0);
    section.SetUserRange(true, section.GetUserMin(), section.GetUserMax());
    section.CalcRanges();
    EXPECT_EQ(section.GetRanges()[0].fMin, -27.0f); // 3 - 30
    EXPECT_EQ(section.GetRanges()[0].fMax, 33.0f);
    EXPECT_EQ(section.GetUserMin(), 1.0f) << "a range the user set is kept";
}
