// Reading spreadsheet exports: version line, the two passes, column names, data rows, failures.
#include "strideko/CSKXls.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace strideko {
namespace {

TEST(CSKXlsRead, SplitLine_CutsAtTabsAndDropsOnlyAnEmptyLastPiece)
{
    struct Case
    {
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"", {}},
        {"\t", {""}},
        {"a", {"a"}},
        {"1\t\t3", {"1", "", "3"}},
        {"1\t2\t", {"1", "2"}},
        {" a \tb", {" a ", "b"}},
    };
    CSKXls xls;
    for (const Case &c : cases) {
        EXPECT_EQ(xls.SplitLine(c.line), static_cast<int>(c.fields.size())) << c.line;
        EXPECT_EQ(xls.GetFields(), c.fields) << c.line;
    }
}

TEST(CSKXlsRead, IsNumber_AcceptsPlainDecimalsOnly)
{
    for (const char *yes : {"12", "-3.5", "+.5", ".", "7."})
        EXPECT_TRUE(CSKXls::IsNumber(yes)) << yes;
    for (const char *no : {"", "-", "1e5", " 1", "1,5", "1.2.3", "2\r"})
        EXPECT_FALSE(CSKXls::IsNumber(no)) << no;
}

TEST(CSKXlsRead, Version_IsTakenFromExactlyTwoFields)
{
    struct Case
    {
        const char *first;
        float version;
    };
    const Case cases[] = {{"Version\t2", 2.0f}, {"Version\t2.5", 2.5f},   {"Version\t2\tX", 1.0f},
                          {"Version 3", 1.0f},  {"Version\tthree", 1.0f}, {"Version", 1.0f}};
    for (const Case &c : cases) {
        CSKXls xls;
        ASSERT_TRUE(xls.Read(std::string(c.first) + "\r\nFrame\r\n0\r\n")) << c.first;
        EXPECT_EQ(xls.GetVersion(), c.version) << c.first;
        EXPECT_EQ(xls.GetFirstLine(), c.first);
    }
}

TEST(CSKXlsRead, Read_FailsWithThePackagesTexts)
{
    struct Case
    {
        std::string bytes;
        const char *error;
    };
    const Case cases[] = {{"", "No data found in the file"},
                          {"version\t2\r\n", "Incorrect File Format"},
                          {"\r\nVersion\t2\r\n", "Incorrect File Format"},
                          {"Frame\tX\r\n0\t1\r\n", "Incorrect File Format"}};
    for (const Case &c : cases) {
        CSKXls xls;
        EXPECT_FALSE(xls.Read(c.bytes));
        EXPECT_EQ(xls.GetError(), c.error);
        EXPECT_FALSE(xls.IsLoaded());
    }
}

TEST(CSKXlsRead, Open_ReportsAFileThatCannotBeOpened)
{
    testing_support::TempDir dir;
    CSKXls xls;
    const std::string path = dir.file("missing.xls");
    EXPECT_FALSE(xls.Open(path));
    EXPECT_EQ(xls.GetError(), "Could not open DST file " + path);
}

TEST(CSKXlsRead, Open_RefusesANamedPipeAtOnce)
{
    testing_support::TempDir dir;
    CSKXls xls;
    const std::string path = testing_support::makeFifo(dir, "pipe.xls");
    const testing_support::ScopedAlarm watchdog(20);
    EXPECT_FALSE(xls.Open(path));
    EXPECT_EQ(xls.GetError(), "Could not open DST file " + path);
}

TEST(CSKXlsRead, Read_SplitsHeaderRowsNamesAndData_WhenLinesAreAsExported)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nLHS\t10\t110\t210\r\nLTO\t70\t170\r\n"
                         "Frame\tL_GRF_VRT\r\n0\t5\r\n1\t6\r\n"));
    ASSERT_EQ(xls.GetHeaderRows(), 3);
    EXPECT_EQ(xls.GetHeaderRow(0)->m_strName, "Version");
    EXPECT_EQ(xls.GetHeaderRow(1)->m_strName, "LHS");
    EXPECT_EQ(xls.GetHeaderRow(1)->m_arValues, (std::vector<std::string>{"10", "110", "210"}));
    EXPECT_EQ(xls.GetHeaderRow(2)->m_strLine, "LTO\t70\t170");
    ASSERT_EQ(xls.GetColumns(), 2);
    EXPECT_EQ(xls.GetColumn(1)->m_strName, "L_GRF_VRT");
    EXPECT_EQ(xls.GetRows(), 2);
    float value = 0;
    EXPECT_TRUE(xls.GetColumn(1)->GetValue(1, value));
    EXPECT_EQ(value, 6.0f);
    EXPECT_TRUE(xls.IsLoaded());
}

// Where the header rows end and the names line stands, for files laid out otherwise than
// exported.
TEST(CSKXlsRead, Read_SplitsHeaderRowsNamesAndData_WhenLinesAreLaidOutOtherwise)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        int headerRows;
        const char *lastHeaderRow; // name of the last header row (nullptr: none)
        int columns;
        int column; // a column and its name
        const char *name;
        int rows;
        std::optional<float> firstValue; // the column's value in the first data row
    };
    const Case cases[] = {
        // Empty lines count when the first data line is located but not when header rows are
        // taken: the names line becomes a header row and the first data line the names.
        {"an empty line before the data",
         "Version\t2\r\n\r\nLHS\t10\r\nFrame\tX\r\n0\t5\r\n1\t6\r\n", 3, "Frame", 2, 0, "0", 1,
         std::nullopt},
        // The version line names the columns when data follows at once or never comes.
        {"data right after the version line", "Version\tA\r\n1\t2\r\n", 0, nullptr, 2, 1, "A", 1,
         std::nullopt},
        // The second line is a data row of text, read as 0.
        {"no data line", "Version\tB\r\nNames\tOnly\r\n", 0, nullptr, 2, 1, "B", 1, std::nullopt},
        // A lone carriage return ends the names line: the first data row follows it.
        {"a lone carriage return", "Version\t2\nFrame\tX\r0\t7\n1\t8\n", -1, nullptr, 2, 1, "X", 2,
         7.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CSKXls xls;
        ASSERT_TRUE(xls.Read(c.bytes));
        if (c.headerRows >= 0) {
            EXPECT_EQ(xls.GetHeaderRows(), c.headerRows);
        }
        if (c.lastHeaderRow) {
            ASSERT_EQ(xls.GetHeaderRows(), c.headerRows);
            EXPECT_EQ(xls.GetHeaderRow(c.headerRows - 1)->m_strName, c.lastHeaderRow);
        }
        ASSERT_EQ(xls.GetColumns(), c.columns);
        EXPECT_EQ(xls.GetColumn(c.column)->m_strName, c.name);
        EXPECT_EQ(xls.GetRows(), c.rows);
        if (c.firstValue) {
            float value = 0;
            EXPECT_TRUE(xls.GetColumn(c.column)->GetValue(0, value));
            EXPECT_EQ(value, *c.firstValue);
        }
    }
}

TEST(CSKXlsRead, Read_MarksEmptyCellsAbsentAndLeavesGapsAbsent)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nA\tB\tC\tD\tE\r\n1\t\t3\r\n1\t2\t\r\n\r\n"
                         "1\t2\t3\t4\t5\t6\r\nx\r\n"));
    EXPECT_EQ(xls.GetRows(), 4);
    float value = 1;
    EXPECT_FALSE(xls.GetColumn(1)->GetValue(0, value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(xls.GetColumn(1)->GetValue(1, value));
    EXPECT_FALSE(xls.GetColumn(2)->GetValue(1, value));
    EXPECT_FALSE(xls.GetColumn(3)->GetValue(0, value));
    EXPECT_TRUE(xls.GetColumn(4)->GetValue(2, value));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(xls.GetColumn(4)->m_nFirstRow, 2);
    EXPECT_EQ(xls.GetColumn(4)->m_nCount, 3);
    // Text that is not a number reads as 0 but present.
    EXPECT_TRUE(xls.GetColumn(0)->GetValue(3, value));
    EXPECT_EQ(value, 0.0f);
}

TEST(CSKXlsRead, Read_TakesDecimalNumbersOnly)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nF\tA\tB\tC\tD\r\n0\t1e2\tinf\t0x1A\t1e999\r\n"));
    ASSERT_EQ(xls.GetColumns(), 5);
    const float expected[] = {100.0f, 0.0f, 0.0f, std::numeric_limits<float>::max()};
    for (int i = 0; i < 4; ++i) {
        float value = 0;
        EXPECT_TRUE(xls.GetColumn(i + 1)->GetValue(0, value));
        EXPECT_EQ(value, expected[i]) << i;
    }
}

TEST(CSKXlsRead, Read_OffersEveryColumnNameToTheNameSink)
{
    std::vector<std::string> names;
    CSKXls xls;
    xls.SetNameSink([&](const std::string &name) { names.push_back(name); });
    ASSERT_TRUE(xls.Read("Version\t2\r\nFrame\tL_Knee\t\r\n0\t1\r\n"));
    EXPECT_EQ(names, (std::vector<std::string>{"Frame", "L_Knee"}));
}

TEST(CSKXlsRead, Read_RefusesRaggedRowsThatWouldNeedHugeMemory)
{
    // Many one-field rows, then rows reaching far-out channels: each such channel would need a
    // buffer as long as the file has rows.
    std::string text = "Version\t2\r\n";
    for (int c = 0; c < 400; ++c)
        text += "C\t";
    text += "\r\n";
    text.reserve(text.size() + 200000 * 3);
    for (int r = 0; r < 200000; ++r)
        text += "1\n";
    for (int r = 0; r < 300; ++r)
        text += std::string(400, '\t') + "1\n";
    CSKXls xls;
    EXPECT_FALSE(xls.Read(text));
    EXPECT_EQ(xls.GetError(), "Too many values in the file");
}

TEST(CSKXlsRead, Open_ClearsWhatAnEarlierReadLeft)
{
    testing_support::TempDir dir;
    CSKXls xls;
    ASSERT_TRUE(xls.Open(dir.write("a.xls", "Version\t3\r\nA\tB\r\n1\t2\r\n")));
    ASSERT_TRUE(xls.Open(dir.write("b.xls", "Version\r\nC\r\n1\r\n2\r\n")));
    EXPECT_EQ(xls.GetVersion(), 1.0f);
    EXPECT_EQ(xls.GetColumns(), 1);
    EXPECT_EQ(xls.GetColumns(), 1);
    EXPECT_EQ(xls.GetRows(), 2);
    EXPECT_EQ(xls.GetPathName(), dir.file("b.xls"));
}

} // namespace
} // namespace strideko
