// The check of the programs' resource numbers on small source folders: which shared numbers
// clash and which may be shared, and a control placed twice in one dialog.
#include "testing/ResourceNumbers.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "platform/ui/CDialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::ResourceKind;
using testing_support::GivenNumber;

// One parameter of the clash test: the files to write, the numbers given directly to
// numberClashes, and the clash lines expected.
struct ClashCase
{
    // Names the instantiated test and is all that PrintTo shows of the case.
    const char *name;
    // Files of the source folder; the program's folder is "app".
    std::vector<std::pair<const char *, const char *>> files;
    // Numbers passed to numberClashes beside those read from the sources; one kind given twice
    // with one number clashes, as in EntryGivenTwice.
    std::vector<GivenNumber> given;
    // The start of each clash's line ("dialog 130"), in the order given.
    std::vector<std::string> clashes;
};

// HexAndDecimal clashes because 0x80 is 128. TwoCommands gives two lines, the string line first,
// as two commands share a prompt string and a command number. IncludedShared clashes through a
// chain of two includes, while SharedNotIncluded has no clash with the header it does not include
// nor with the model header it does. EntriesOfDifferentTables puts one number in five tables and
// gives one control number twice, with no clash.
const ClashCase kClashCases[] = {
    {"TwoDialogs",
     {{"app/Resource.h", "constexpr UINT IDD_ONE = 130;\nconstexpr UINT IDD_TWO = 130;\n"}},
     {},
     {"dialog 130"}},
    {"KindsApart",
     {{"app/Resource.h", "constexpr UINT IDD_ONE = 104;\nconstexpr UINT IDS_ONE = 104;\n"
                         "constexpr UINT IDB_ONE = 104;\nconstexpr UINT AFX_IDW_TOOLBAR = 59392;\n"
                         "constexpr UINT ID_VIEW_TOOLBAR = 59392;\n"}},
     {},
     {}},
    // A command's prompt and a resource's document string are strings of their numbers.
    {"CommandAndString",
     {{"app/Resource.h", "constexpr UINT ID_GO = 32771;\nconstexpr UINT IDS_GONE = 32771;\n"}},
     {},
     {"string 32771"}},
    {"ResourceAndString",
     {{"app/Resource.h", "constexpr UINT IDR_DOCTYPE = 129;\nconstexpr UINT IDS_TITLE = 129;\n"}},
     {},
     {"string 129"}},
    {"TwoCommands",
     {{"app/Resource.h", "constexpr UINT ID_GO = 32771;\nconstexpr UINT ID_STOP = 32771;\n"}},
     {},
     {"string 32771", "command 32771"}},
    // A control's number need only be unique in its dialog, which the control check sees.
    {"Controls",
     {{"app/Resource.h", "constexpr int IDC_ONE = 1000;\nconstexpr int IDC_TWO = 1000;\n"}},
     {},
     {}},
    {"OneNameInTwoFiles",
     {{"app/Resource.h", "constexpr UINT IDD_ONE = 130;\n"},
      {"app/Other.cpp", "constexpr platform::UINT IDD_ONE = 130;\n"}},
     {},
     {}},
    {"ClassTemplates",
     {{"app/Views.h", "class CFirst : public CFormView\n{\n    static constexpr platform::UINT IDD "
                      "= 110;\n};\nenum class Pane { A };\nclass CSecond\n{\npublic:\n"
                      "    static constexpr platform::UINT IDD = 110;\n};\n"}},
     {},
     {"dialog 110"}},
    {"HexAndDecimal",
     {{"app/Resource.h", "constexpr UINT IDD_HEX = 0x80;\nconstexpr auto IDD_DEC = 128u;\n"}},
     {},
     {"dialog 128"}},
    // Shared headers count where the program includes them, one include after another.
    {"IncludedShared",
     {{"app/Resource.h", "#include \"common/Shared.h\"\nconstexpr UINT IDD_MINE = 137;\n"},
      {"common/Shared.h", "#include \"platform/ui/Base.h\"\n"},
      {"platform/ui/Base.h", "constexpr UINT IDD_SHARED = 137;\n"}},
     {},
     {"dialog 137"}},
    {"SharedNotIncluded",
     {{"app/Resource.h", "#include \"kinora/models/CC3d.h\"\nconstexpr UINT IDD_MINE = 137;\n"},
      {"common/Shared.h", "constexpr UINT IDD_SHARED = 137;\n"},
      {"kinora/models/CC3d.h", "constexpr UINT IDD_MODEL = 137;\n"}},
     {},
     {}},
    {"EntryGivenTwice",
     {{"app/Resource.h", "constexpr UINT ID_GO = 32771;\n"}},
     {{ResourceKind::String, 32771}, {ResourceKind::Menu, 32771}, {ResourceKind::String, 32771}},
     {"string 32771"}},
    {"EntriesOfDifferentTables",
     {{"app/Resource.h", "constexpr UINT IDR_MAINFRAME = 128;\n"}},
     {{ResourceKind::String, 128},
      {ResourceKind::Menu, 128},
      {ResourceKind::Icon, 128},
      {ResourceKind::ToolBar, 128},
      {ResourceKind::Accelerators, 128},
      {ResourceKind::Control, 1000},
      {ResourceKind::Control, 1000}},
     {}},
};

// Found by argument lookup, so gtest prints a failing case by its name instead of the bytes of the
// struct.
void PrintTo(const ClashCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty: it only ties the parameterized test to ClashCase.
class ResourceNumberClashes : public ::testing::TestWithParam<ClashCase>
{
};

TEST_P(ResourceNumberClashes, AsTheRulesSay)
{
    const ClashCase &c = GetParam();
    testing_support::TempDir root;
    for (const auto &[path, text] : c.files) {
        const std::filesystem::path file = std::filesystem::path(root.path()) / path;
        // Paths like platform/ui/Base.h have folders the stream would not make; without them the
        // file is not written and its numbers go missing.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, before reading starts.
        std::ofstream(file) << text;
    }
    const testing_support::ProgramNumbers numbers =
        testing_support::readProgramNumbers(root.path(), "app");
    // All values in these cases are plain numbers, so nothing is unreadable.
    EXPECT_TRUE(numbers.unreadable.empty());
    const std::vector<std::string> clashes = testing_support::numberClashes(numbers.named, c.given);
    // Fatal, so the loop below never indexes past the expected lines.
    ASSERT_EQ(clashes.size(), c.clashes.size()) << ::testing::PrintToString(clashes);
    // Each expected start must be followed by a colon or by " is given", so that "dialog 13" would
    // not match a line for dialog 130.
    for (std::size_t i = 0; i < clashes.size(); ++i)
        EXPECT_TRUE(clashes[i].starts_with(c.clashes[i] + ":") ||
                    clashes[i].starts_with(c.clashes[i] + " is given"))
            << clashes[i];
}

// Tests are named after the cases, which gtest accepts since the names are letters only and
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceNumberClashes, ::testing::ValuesIn(kClashCases),
                         [](const ::testing::TestParamInfo<ClashCase> &p) {
                             return std::string(p.param.name);
                         });

TEST(ResourceNumbers, ValueNotAPlainNumber_IsReportedUnread)
{
    testing_support::TempDir root;
    std::filesystem::create_directories(std::filesystem::path(root.path()) / "app");
    // The second value is an expression: it is not worked out to 131, so only IDD_ONE is named and
    // IDD_NEXT is reported with its file.
    root.write("app/Resource.h", "constexpr UINT IDD_ONE = 130;\n"
                                 "constexpr UINT IDD_NEXT = IDD_ONE + 1;\n");
    const testing_support::ProgramNumbers numbers =
        testing_support::readProgramNumbers(root.path(), "app");
    EXPECT_EQ(numbers.named.size(), 1u);
    EXPECT_EQ(numbers.unreadable, std::vector<std::string>{"app/Resource.h: IDD_NEXT"});
}

TEST(ControlNumbers, TwoControlsOfOneDialog_FailTheTest)
{
    testing_support::uiApp();
    platform::CDialog dialog(500);
    dialog.AddControl(new QLineEdit, 1001, 7, 7, 50, 12);
    // The second control numbered 1001 in dialog 500 must record exactly one nonfatal failure
    // whose message contains this text; a missing or fatal failure fails this test.
    EXPECT_NONFATAL_FAILURE(dialog.AddControl(new QLineEdit, 1001, 7, 27, 50, 12),
                            "platform::CDialog (template 500) have the number 1001");
}

// Passes when no failure is recorded: numbers 0 and -1 repeat within one dialog, and 1001 appears
// once in each of two dialogs.
TEST(ControlNumbers, LabelsAndOtherDialogs_MayShareNumbers)
{
    testing_support::uiApp();
    platform::CDialog one(500), two(501);
    for (platform::CDialog *dialog : {&one, &two}) {
        dialog->AddControl(new QLineEdit, 1001, 7, 7, 50, 12);
        dialog->AddControl(new QLabel("A"), 0, 7, 27, 50, 8);
        dialog->AddControl(new QLabel("B"), 0, 7, 37, 50, 8);
        dialog->AddControl(new QLabel("C"), -1, 7, 47, 50, 8);
        dialog->AddControl(new QLabel("D"), -1, 7, 57, 50, 8);
    }
    // Placed again where it is, a control keeps its number alone.
    one.AddControl(one.GetDlgItem(1001), 1001, 7, 17, 50, 12);
}

} // namespace
