// Each wizard dialog's checks and its exact line, and that the line tests what was asked.
#include "seekwell/FilterWizard.h"

#include "seekwell/FilterLine.h"
#include "seekwell/KnownNames.h"

#include "seekwell/tests/SeekwellFixtures.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace seekwell;

namespace {

TEST(FilterWizardTest, HeaderLines)
{
    struct Case
    {
        int item, op;
        const char *value;
        const char *message;
        const char *line;
    };
    // Each row pairs the dialog's item and operator indices with a value, and a row with a message
    // expects no line at all. From the table, item 1 with operator 5 writes "analog, >= 16". The
    // value " 20 " is written as 20 with its blanks trimmed, while "+3" keeps its sign.
    const Case cases[] = {
        {1, 5, "16", "", "HEADER , analog, >= 16"},
        {0, 3, " 20 ", "", "HEADER , video, <= 20"},
        {8, 0, "+3", "", "HEADER , rate, = +3"},
        {-1, 0, "1", "You have to choose a Header Item", ""},
        {0, -1, "1", "You have to choose an operator", ""},
        {0, 0, "   ", "The value cannot be empty", ""},
        {0, 0, "1.5.2", "The value has to be numeric", ""},
    };
    // The line starts empty and must still be empty whenever a message comes back, so a refused
    // check leaves no partial line behind.
    for (const Case &c : cases) {
        std::string line;
        EXPECT_EQ(CheckHeaderLine(c.item, c.op, c.value, line), c.message) << c.value;
        EXPECT_EQ(line, c.line) << c.value;
    }
}

TEST(FilterWizardTest, EventAndGroupLines)
{
    // Events take no check: the flag alone picks the trailing 1 or 0.
    EXPECT_EQ(EventLine(true), "EVENTS , 1");
    EXPECT_EQ(EventLine(false), "EVENTS , 0");
    struct Case
    {
        const char *group;
        bool exists;
        const char *message;
        const char *line;
    };
    // The group name is trimmed before it is written, so "  ANALOG " becomes "ANALOG", and exists
    // picks the final 1 or 0. A name of blanks counts as empty, and each of ',', ';' and ':' is
    // refused on its own.
    const Case cases[] = {
        {"FORCE_PLATFORM", true, "", "GROUP, FORCE_PLATFORM , 1"},
        {"  ANALOG ", false, "", "GROUP, ANALOG , 0"},
        {"  ", true, "The Group Name cannot be empty", ""},
        {"A,B", true, "The Group Name cannot contain ',', ';' or ':'", ""},
        {"A;B", true, "The Group Name cannot contain ',', ';' or ':'", ""},
        {"A:B", true, "The Group Name cannot contain ',', ';' or ':'", ""},
    };
    for (const Case &c : cases) {
        std::string line;
        EXPECT_EQ(CheckGroupLine(c.group, c.exists, line), c.message) << c.group;
        EXPECT_EQ(line, c.line) << c.group;
    }
}

TEST(FilterWizardTest, ParameterLines)
{
    // Builds one dialog state. Because exists defaults to true, only the second row below asks for
    // a parameter that must be absent.
    auto fields = [](const char *group, const char *param, bool data, const char *text,
                     int limitType, unsigned limit, bool exists = true) {
        ParamFields f;
        f.group = group;
        f.param = param;
        f.dataMode = data;
        f.data = text;
        f.limitType = limitType;
        f.limit = limit;
        f.exists = exists;
        return f;
    };
    struct Case
    {
        ParamFields f;
        const char *message;
        const char *line;
    };
    // Without data mode the line is PARAM with group, name and exists. In data mode it is
    // PARAM_DATA, which adds the data and a limit field: kLimitMarkers writes -3, kLimitAnalog -2,
    // kLimitNone -1, and kLimitValue the number itself, which must lie in 1..32767. Data is not
    // trimmed, so "  " passes and is written as it is, while an empty text is refused; ':' is
    // accepted in data, unlike in names.
    const Case cases[] = {
        {fields("POINT", "LABELS", false, "", 0, 0), "", "PARAM, POINT , LABELS , 1"},
        {fields(" ANALOG ", " SCALE ", false, "", 0, 0, false), "", "PARAM, ANALOG , SCALE , 0"},
        {fields("POINT", "LABELS", true, "LFHD", kLimitMarkers, 10), "",
         "PARAM_DATA, POINT , LABELS , LFHD , -3, 1"},
        {fields("ANALOG", "LABELS", true, "FZ*", kLimitAnalog, 10), "",
         "PARAM_DATA, ANALOG , LABELS , FZ* , -2, 1"},
        {fields("POINT", "RATE", true, "60.00", kLimitNone, 0), "",
         "PARAM_DATA, POINT , RATE , 60.00 , -1, 1"},
        {fields("POINT", "LABELS", true, "L*", kLimitValue, 32767), "",
         "PARAM_DATA, POINT , LABELS , L* , 32767, 1"},
        {fields("POINT", "LABELS", true, "  ", kLimitNone, 0), "",
         "PARAM_DATA, POINT , LABELS ,    , -1, 1"},
        {fields("", "LABELS", false, "", 0, 0), "The Group Name cannot be empty", ""},
        {fields("POINT", " ", false, "", 0, 0), "The Parameter Name cannot be empty", ""},
        {fields("POINT", "LAB,ELS", false, "", 0, 0),
         "The Parameter Name cannot contain ',', ';' or ':'", ""},
        {fields("POINT", "LABELS", true, "X", kLimitValue, 0),
         "The Limit Value has to be greater than zero", ""},
        {fields("POINT", "LABELS", true, "X", kLimitValue, 32768),
         "The Limit Value cannot be greater than 32767", ""},
        {fields("POINT", "LABELS", true, "", kLimitNone, 0), "The Parameter Data cannot be empty",
         ""},
        {fields("POINT", "LABELS", true, "A,B", kLimitNone, 0),
         "The Parameter Data cannot contain ',' or ';'", ""},
        {fields("POINT", "LABELS", true, "A;B", kLimitNone, 0),
         "The Parameter Data cannot contain ',' or ';'", ""},
    };
    for (const Case &c : cases) {
        std::string line;
        EXPECT_EQ(CheckParamLine(c.f, line), c.message) << c.f.group << "/" << c.f.param;
        EXPECT_EQ(line, c.line) << c.f.group << "/" << c.f.param;
    }
}

TEST(FilterWizardTest, KnownNames_GroupsAndParametersOfAGroup)
{
    KnownNames names;
    // Group and parameter names compare without case and the first spelling wins, so "analog" adds
    // no group and "analog:labels" no second LABELS. "POINT:", with nothing after the colon, lists
    // no parameter.
    names.m_arKnownNames = {"ANALOG",     "ANALOG:LABELS", "ANALOG:SCALE",  "POINT",
                            "POINT:RATE", "analog",        "analog:labels", "POINT:"};
    EXPECT_EQ(names.GroupNames(), (std::vector<std::string>{"ANALOG", "POINT"}));
    EXPECT_EQ(names.ParameterNames("ANALOG"), (std::vector<std::string>{"LABELS", "SCALE"}));
    // The group asked for is matched without case too.
    EXPECT_EQ(names.ParameterNames("point"), (std::vector<std::string>{"RATE"}));
    EXPECT_TRUE(names.ParameterNames("FORCE_PLATFORM").empty());
}

TEST(FilterWizardTest, KnownNames_AddOnlyWhatIsMissing)
{
    struct Case
    {
        std::vector<std::string> before;
        const char *group;
        const char *param; // nullptr: a group only
        std::vector<std::string> after;
    };
    // An entry already present in any case is left alone, and nothing is appended for it. Adding a
    // parameter appends "GROUP:PARAM" first, then the group if it is missing.
    const Case cases[] = {
        {{}, "FORCE_PLATFORM", nullptr, {"FORCE_PLATFORM"}},
        {{"force_platform"}, "FORCE_PLATFORM", nullptr, {"force_platform"}},
        {{"POINT:LABELS"}, "FORCE_PLATFORM", nullptr, {"POINT:LABELS", "FORCE_PLATFORM"}},
        {{}, "POINT", "LABELS", {"POINT:LABELS", "POINT"}},
        {{"point"}, "POINT", "LABELS", {"point", "POINT:LABELS"}},
        {{"point:labels", "POINT"}, "POINT", "LABELS", {"point:labels", "POINT"}},
    };
    for (const Case &c : cases) {
        KnownNames names;
        names.m_arKnownNames = c.before;
        if (c.param)
            names.AddParameter(c.group, c.param);
        else
            names.AddGroup(c.group);
        EXPECT_EQ(names.m_arKnownNames, c.after) << c.group;
    }
}

TEST(FilterWizardTest, KnownNamesFile_SkipsEmptyLines_AndSavesWithCrLf)
{
    testing_support::TempDir dir;
    // The file mixes CRLF and LF endings and holds a blank line, which Load drops.
    const std::string path = dir.write("seekwell.ini", "ANALOG\r\n\r\nPOINT:LABELS\n");
    KnownNames names;
    names.Load(path);
    EXPECT_EQ(names.m_arKnownNames, (std::vector<std::string>{"ANALOG", "POINT:LABELS"}));
    names.AddGroup("FORCE_PLATFORM");
    ASSERT_TRUE(names.Save(path));
    // Save ends every line with CRLF, the last one included.
    EXPECT_EQ(testing_support::readFile(path), "ANALOG\r\nPOINT:LABELS\r\nFORCE_PLATFORM\r\n");

    KnownNames none;
    // A file that does not exist loads as an empty list, and the load reports no error.
    none.Load(dir.file("missing.ini"));
    EXPECT_TRUE(none.m_arKnownNames.empty());
    // A folder that cannot be written: the save fails and says so.
    EXPECT_FALSE(names.Save(dir.file("missing/seekwell.ini")));
}

// The lines the wizard writes test what the user asked for.
TEST(FilterWizardTest, WizardLines_TestWhatWasAsked)
{
    std::string path;
    // corpusFile leaves path empty when the corpus file is absent, and the test then ends without
    // checking anything.
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", path));
    if (path.empty())
        return;
    CC3d c3d;
    c3d.SetFileName(path);
    ASSERT_TRUE(c3d.Open());
    std::string present, absent;
    // The same group with exists true and false gives two lines, and on a file that holds POINT
    // only the first may pass.
    ASSERT_EQ(CheckGroupLine("POINT", true, present), "");
    ASSERT_EQ(CheckGroupLine("POINT", false, absent), "");
    EXPECT_TRUE(PassesFilterLine(c3d, present));
    EXPECT_FALSE(PassesFilterLine(c3d, absent));
    std::string header;
    // Item 0 with operator 0, compared against the file's own point count, must pass.
    ASSERT_EQ(CheckHeaderLine(0, 0, std::to_string(c3d.GetPoints()), header), "");
    EXPECT_TRUE(PassesFilterLine(c3d, header)) << header;
}

} // namespace
