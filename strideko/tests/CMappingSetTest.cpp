// The mapping file: reading sections into mappings, editing, saving, and what cannot be saved.
#include "strideko/CMappingSet.h"

#include "strideko/CIniFile.h"
#include "strideko/SplitAtChar.h"
#include "strideko/tests/StridekoFixture.h"

#include "platform/base/NumberText.h"
#include "testing/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace strideko {
namespace {

using testing_support::readFile;

// Parses the text as an ini file and loads the named section into a fresh mapping.
CVariableMapping loaded(const std::string &ini, const std::string &section)
{
    CVariableMapping mapping;
    mapping.Load(section, platform::IniFile::parse(ini));
    return mapping;
}

TEST(SplitAtChar, TrimsPiecesBeforeASeparatorAndKeepsTheLastAsItStands)
{
    // Pieces before a separator are trimmed and the last one is kept as it stands.
    EXPECT_EQ(SplitAtChar(" a | b | c ", '|', false), (std::vector<std::string>{"a", "b", " c "}));
    EXPECT_EQ(SplitAtChar("|2", '|', false), (std::vector<std::string>{"2"}));
    // With false, empty pieces are dropped, so "|2" and "x|" give one piece each; with true, the
    // empty leading piece is kept.
    EXPECT_EQ(SplitAtChar("|2", '|', true), (std::vector<std::string>{"", "2"}));
    EXPECT_EQ(SplitAtChar("x|", '|', false), (std::vector<std::string>{"x"}));
}

TEST(CVariableMapping, Load_ReadsDimensionsUntilOneIsMissingOrBelowOne)
{
    struct Case
    {
        std::string dims;
        int count;
        int variables;
    };
    // Dimensions are read from dim1 upward until one is missing or below 1, and the variable count
    // is their product, 1 when there are none: {3,2} gives 6, and dim2=0 stops at dim1 and gives
    // 3.
    const Case cases[] = {{"dim1=3\ndim2=2\n", 2, 6},
                          {"dim1=3\ndim2=0\ndim3=4\n", 1, 3},
                          {"", 0, 1},
                          {"dim2=5\n", 0, 1}};
    for (const Case &c : cases) {
        const CVariableMapping m = loaded("[A]\n" + c.dims + "var1=X|2\nvar6=Y\n", "A");
        EXPECT_EQ(m.GetDimCount(), c.count) << c.dims;
        EXPECT_EQ(m.GetVariableCount(), c.variables) << c.dims;
        EXPECT_EQ(m.GetXlsName(0), "X");
        // var6 is only kept when there are six variables; any index past the end reads as an empty
        // name.
        EXPECT_EQ(m.GetXlsName(5), c.variables == 6 ? "Y" : "");
        EXPECT_TRUE(m.GetLoadError().empty());
    }
}

TEST(CVariableMapping, Load_CutsVarEntriesIntoNameAndFactor)
{
    struct Case
    {
        const char *entry;
        const char *name;
        const char *factor;
        float value;
    };
    // The entry is cut at '|' with empty pieces dropped, so "|2" gives the name 2; an empty factor
    // reads as 1, and a factor that is not a number, such as B, reads as 0.
    const Case cases[] = {{"Knee|-1.00000000", "Knee", "-1.00000000", -1.0f},
                          {"Knee|", "Knee", "1", 1.0f},
                          {"|2", "2", "1", 1.0f},
                          {"Knee", "Knee", "1", 1.0f},
                          {"A|B|C", "A", "B", 0.0f},
                          {"", "", "1", 1.0f}};
    for (const Case &c : cases) {
        const CVariableMapping m = loaded(std::string("[A]\nvar1=") + c.entry + "\n", "A");
        EXPECT_EQ(m.GetXlsName(0), c.name) << c.entry;
        EXPECT_EQ(m.GetFactorText(0), c.factor) << c.entry;
        EXPECT_EQ(m.GetFactor(0), c.value) << c.entry;
    }
}

TEST(CVariableMapping, Load_TakesPointsWithDefault51)
{
    // Points defaults to 51, and -1 and 0 are kept as read; section and key names match in any
    // case.
    EXPECT_EQ(loaded("[A]\nvar1=X\n", "A").GetPoints(), 51);
    EXPECT_EQ(loaded("[A]\nPoints=-1\n", "A").GetPoints(), -1);
    EXPECT_EQ(loaded("[A]\nPOINTS=0\n", "a").GetPoints(), 0);
}

TEST(CVariableMapping, Load_RefusesAbsurdDimensionsButKeepsTheEntries)
{
    // The cases give 10^10 columns, a dimension of 300, 32 by 33 = 1056 columns, and seventeen
    // dimensions of 1; a load of 32 by 32 is accepted in a later test.
    for (const char *dims : {"dim1=100000\ndim2=100000\n", "dim1=300\n", "dim1=32\ndim2=33\n",
                             "dim1=1\ndim2=1\ndim3=1\ndim4=1\ndim5=1\ndim6=1\ndim7=1\ndim8=1\n"
                             "dim9=1\ndim10=1\ndim11=1\ndim12=1\ndim13=1\ndim14=1\ndim15=1\n"
                             "dim16=1\ndim17=1\n"}) {
        const std::string ini = std::string("[Big]\nPoints=51\n") + dims + "var1=X|1\n";
        const CVariableMapping m = loaded(ini, "Big");
        EXPECT_EQ(m.GetLoadError(), "Dimensions of Big are out of range") << dims;
        platform::IniFile out = platform::IniFile::parse({});
        // A refused mapping still keeps its dim and var entries, and Save writes them back
        // unchanged.
        m.Save(out);
        EXPECT_EQ(out.string("Big", "dim1"), platform::IniFile::parse(ini).string("Big", "dim1"));
        EXPECT_EQ(out.string("Big", "var1"), "X|1");
    }
}

TEST(CVariableMapping, SetDimensions_KeepsOldEntriesAndFillsNewOnes)
{
    CVariableMapping m = loaded("[A]\nvar1=Knee|2\n", "A");
    // Growing to 3 by 2 keeps entry 0 and fills the five new entries with XLSVariable and factor
    // 1.
    ASSERT_TRUE(m.SetDimensions(2, {3, 2}));
    EXPECT_EQ(m.GetVariableCount(), 6);
    EXPECT_EQ(m.GetXlsName(0), "Knee");
    EXPECT_EQ(m.GetXlsName(5), "XLSVariable");
    EXPECT_EQ(m.GetFactorText(5), "1");
    // No dimensions means one variable, and the entries beyond it are dropped.
    ASSERT_TRUE(m.SetDimensions(0, {}));
    EXPECT_EQ(m.GetVariableCount(), 1);
    EXPECT_EQ(m.GetXlsName(1), "");
    // A size that is too big or a dimension of 0 is refused, and the count stays at 1.
    EXPECT_FALSE(m.SetDimensions(2, {100000, 100000}));
    EXPECT_FALSE(m.SetDimensions(1, {0}));
    EXPECT_EQ(m.GetVariableCount(), 1);
    m.SetFactor(0, -0.5f);
    // Factor text is written with eight decimals.
    EXPECT_EQ(m.GetFactorText(0), "-0.50000000");
    m.SetPoints(0);
    // SetPoints turns 0 into 51, although Load kept a 0 as it was read.
    EXPECT_EQ(m.GetPoints(), 51);
}

TEST(CMappingSet, LoadAndSave_KeepOrderNamesAndFactors)
{
    testing_support::TempDir dir;
    // The leading comment line is not a section; the fixture holds seven sections.
    const std::string path = dir.write("map.ini", "; hand-written\r\n" + fixture::Mappings());
    CMappingSet set;
    set.SetPath(path);
    ASSERT_TRUE(set.Load());
    ASSERT_EQ(set.GetCount(), 7);
    EXPECT_EQ(set.GetAt(0)->GetGcdName(), "Angles");
    EXPECT_EQ(set.GetAt(6)->GetGcdName(), "Fine");
    EXPECT_FALSE(set.IsModified());
    set.Remove(5);
    EXPECT_TRUE(set.IsModified());
    // Clear writes the file, so the hand-written comment is gone from it afterwards.
    ASSERT_TRUE(set.Clear());
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(readFile(path).find("hand-written"), std::string::npos);

    CMappingSet again;
    again.SetPath(path);
    ASSERT_TRUE(again.Load());
    // After the removal at index 5, Fine moves from index 6 to index 5.
    ASSERT_EQ(again.GetCount(), 6);
    EXPECT_EQ(again.GetAt(0)->GetXlsName(1), "Pelvis_Lat_Tilt");
    EXPECT_EQ(again.GetAt(0)->GetFactor(1), -1.0f);
    EXPECT_EQ(again.GetAt(2)->GetPoints(), -1);
    EXPECT_EQ(again.GetAt(5)->GetGcdName(), "Fine");
}

TEST(CMappingSet, Save_LeavesAnEmptyFile_WhenTheOnlySectionWasDeleted)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("map.ini", "[A]\r\nvar1=X\r\n");
    CMappingSet set;
    set.SetPath(path);
    ASSERT_TRUE(set.Load());
    set.Remove(0);
    ASSERT_TRUE(set.Save());
    EXPECT_EQ(readFile(path), "");
}

TEST(CMappingSet, Load_GivesAnEmptySet_WhenTheFileIsMissing)
{
    testing_support::TempDir dir;
    CMappingSet set;
    set.SetPath(dir.file("none.ini"));
    EXPECT_TRUE(set.Load());
    EXPECT_EQ(set.GetCount(), 0);
}

TEST(CMappingSet, Load_ReadsAFileWithVeryManySections)
{
    // Far more than 8096 characters of section names, and one name twice in other case.
    std::string ini;
    for (int i = 0; i < 20000; ++i)
        ini += platform::formatv("[Variable_with_a_long_name_%d]\r\nvar1=X%d\r\n", i, i);
    // This section repeats number 7 in capitals, so it joins the earlier section: the count stays
    // at 20000 and the keys keep the order they were first seen in.
    ini += "[VARIABLE_WITH_A_LONG_NAME_7]\r\nPoints=9\r\n";
    CIniFile file;
    file.Parse(ini);
    ASSERT_EQ(file.GetSectionNames().size(), 20000u);
    const CIniSection *seventh = file.FindSection("variable_with_a_long_name_7");
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->String("VAR1"), "X7");
    // Section and key lookups ignore case.
    EXPECT_EQ(seventh->Integer("points", 51), 9);
    EXPECT_EQ(seventh->m_arKeys, (std::vector<std::string>{"var1", "Points"}));
}

TEST(CMappingSet, Load_KeepsTheColumnsOfAllMappingsWithinABudget)
{
    // Every section asks for the most columns a mapping may have and names none of them.
    std::string ini;
    for (int i = 0; i < 40; ++i)
        ini += platform::formatv("[M%d]\r\ndim1=32\r\ndim2=32\r\n", i);
    testing_support::TempDir dir;
    CMappingSet set;
    set.SetPath(dir.write("huge.ini", ini));
    ASSERT_TRUE(set.Load());
    ASSERT_EQ(set.GetCount(), 40);
    long long columns = 0;
    int refused = 0;
    for (int i = 0; i < set.GetCount(); ++i) {
        columns += set.GetAt(i)->GetLoadError().empty() ? set.GetAt(i)->GetVariableCount() : 0;
        refused += set.GetAt(i)->GetLoadError().empty() ? 0 : 1;
    }
    EXPECT_LE(columns, CMappingSet::kMaxSetVariables);
    // Whole mappings are accepted while their columns fit in kMaxSetVariables and the rest are
    // refused, so the number accepted is the budget divided by 1024.
    EXPECT_EQ(refused, 40 - CMappingSet::kMaxSetVariables / 1024);
    set.SetModified();
    // Refused mappings keep their entries, so the set can still be saved.
    EXPECT_TRUE(set.Save());
}

TEST(CMappingSet, FindGcdName_MatchesNormalisedNamesInSetOrder)
{
    testing_support::TempDir dir;
    CMappingSet set;
    set.SetPath(dir.write("map.ini", "[First]\r\nvar1=Other\r\n[Knee]\r\nvar1=Knee_Angle\r\n"
                                     "[Second]\r\nvar1=knee  angle\r\n"));
    ASSERT_TRUE(set.Load());
    // Knee_Angle and "knee  angle" both match once case, underscores and spaces are normalised;
    // the earlier section, Knee, wins.
    EXPECT_EQ(set.FindGcdName("Knee Angle"), "Knee");
    EXPECT_EQ(set.FindGcdName("Hip"), "");
}

TEST(CMappingSet, Save_RefusesNamesTheFileCannotHoldAndLeavesTheFile)
{
    struct Case
    {
        const char *gcdName;
        const char *xlsName;
    };
    // The cases are a ']' or a leading '[' or ';' in the section name, a '|' or a line break in an
    // XLS name, and a leading space.
    const Case cases[] = {{"Bad]Name", "X"},        {"[Bad", "X"},
                          {";Comment", "X"},        {"Knee", "Angle|X"},
                          {"Knee", "Two\r\nLines"}, {" Padded", "X"}};
    for (const Case &c : cases) {
        testing_support::TempDir dir;
        const std::string path = dir.write("map.ini", "[Old]\r\nvar1=X\r\n");
        CMappingSet set;
        set.SetPath(path);
        ASSERT_TRUE(set.Load());
        auto mapping = std::make_unique<CVariableMapping>();
        mapping->SetGcdName(c.gcdName);
        mapping->SetXlsName(0, c.xlsName);
        set.Add(std::move(mapping));
        EXPECT_FALSE(set.Save()) << c.gcdName << " " << c.xlsName;
        EXPECT_NE(set.GetError().find("cannot be kept in a mapping file"), std::string::npos);
        // A refused save leaves the old file byte for byte.
        EXPECT_EQ(readFile(path), "[Old]\r\nvar1=X\r\n");
    }
}

TEST(CMappingSet, Save_RefusesTwoMappingsOfOneName)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("map.ini", "[Knee]\r\nvar1=X\r\n");
    CMappingSet set;
    set.SetPath(path);
    ASSERT_TRUE(set.Load());
    auto mapping = std::make_unique<CVariableMapping>();
    // Names that differ only in case count as the same name.
    mapping->SetGcdName("KNEE");
    set.Add(std::move(mapping));
    // Clear saves the set, so it fails on the repeated name and leaves the file as it was.
    EXPECT_FALSE(set.Clear());
    EXPECT_EQ(set.GetError(), "The GCD Variable KNEE is defined more than once");
    EXPECT_EQ(readFile(path), "[Knee]\r\nvar1=X\r\n");
}

TEST(CMappingSet, Save_GoesToTheUsersCopy_WhenTheSetWasReadFromTheShippedFile)
{
    testing_support::TempDir dir;
    const std::string shipped = dir.write("xls2gcd.ini", "[Knee]\r\nvar1=X\r\n");
    const std::string user = dir.file("user.ini");
    CMappingSet set;
    // The set is read from the first path and saved to the second.
    set.SetPath(shipped, user);
    ASSERT_TRUE(set.Load());
    set.GetAt(0)->SetPoints(101);
    set.SetModified();
    ASSERT_TRUE(set.Save());
    EXPECT_EQ(readFile(shipped), "[Knee]\r\nvar1=X\r\n");
    EXPECT_EQ(platform::IniFile::load(user).integer("Knee", "Points", 0), 101);
    // After the save, the set's path points to the user's copy.
    EXPECT_EQ(set.GetPath(), user);
}

TEST(CMappingSet, Save_MakesTheFoldersOfANewFile_AndReportsAFileThatCannotBeWritten)
{
    testing_support::TempDir dir;
    const std::string fresh = dir.file("new/folder/map.ini");
    // A regular file stands where a folder should be, so the path cannot be created.
    const std::string blocked = dir.write("plain", "x") + "/map.ini"; // a file as the folder
    for (const std::string &path : {fresh, blocked}) {
        CMappingSet set;
        set.SetPath(path);
        set.Add(std::make_unique<CVariableMapping>());
        set.GetAt(0)->SetGcdName("Knee");
        if (path == fresh) {
            EXPECT_TRUE(set.Save());
            // Folders on the way to a new file are made, and a new mapping is saved with the
            // default 51 points.
            EXPECT_EQ(platform::IniFile::load(path).integer("Knee", "Points", 0), 51);
        } else {
            EXPECT_FALSE(set.Save());
            EXPECT_EQ(set.GetError(), "Could not save the mapping file " + path);
        }
    }
}

// A set of 300 mappings whose names all begin with the letter; saved to path by Save.
void SaveSetOf(char letter, const std::string &path)
{
    CMappingSet set;
    set.SetPath(path);
    for (int i = 0; i < 300; ++i) {
        auto mapping = std::make_unique<CVariableMapping>();
        mapping->SetGcdName(letter + platform::formatInt(i));
        mapping->SetXlsName(0, "Knee_Angle");
        set.Add(std::move(mapping));
    }
    // The result is ignored; WholeSetIn judges the file afterwards.
    set.Save();
}

// The letter of the set the file holds whole, or '?' when it holds anything else.
char WholeSetIn(const std::string &path)
{
    CMappingSet set;
    set.SetPath(path);
    // A missing or unreadable file gives a count other than 300, which reads as '?'.
    set.Load();
    if (set.GetCount() != 300)
        return '?';
    const char letter = set.GetAt(0)->GetGcdName().front();
    for (int i = 0; i < 300; ++i) {
        if (set.GetAt(i)->GetGcdName() != letter + platform::formatInt(i) ||
            set.GetAt(i)->GetXlsName(0) != "Knee_Angle")
            return '?';
    }
    return letter;
}

pid_t SaveInChild(char letter, const std::string &path, int times)
{
    // The child saves the given number of times and leaves with _exit, which skips atexit handlers
    // and the test framework's teardown; the parent only gets the pid.
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int i = 0; i < times; ++i)
            SaveSetOf(letter, path);
        ::_exit(0);
    }
    return pid;
}

TEST(CMappingSet, Save_TwoProgramsAtOnceOrOneKilled_LeaveOneWholeSet)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("xls2gcd.ini");
    // The file holds a whole set before any child starts, so every later read has something to
    // compare with.
    SaveSetOf('O', path);
    // Two programs saving the same mapping file at once: one of the two sets, whole.
    const pid_t a = SaveInChild('A', path, 40);
    const pid_t b = SaveInChild('B', path, 40);
    int status = 0;
    ASSERT_EQ(::waitpid(a, &status, 0), a);
    ASSERT_EQ(::waitpid(b, &status, 0), b);
    // After both children finish, the file must hold exactly one of their two sets, whole.
    const char winner = WholeSetIn(path);
    EXPECT_TRUE(winner == 'A' || winner == 'B') << winner;
    // A program killed at any moment of its saves leaves the set before or after, whole.
    for (int round = 0; round < 20; ++round) {
        const char before = WholeSetIn(path);
        // Alternating C and D makes each round's set differ from the one on disk; after A or B the
        // first round writes C.
        const char next = before == 'C' ? 'D' : 'C';
        // The child is killed after a wait that grows by 1.5 ms each round from 2 ms, so the kills
        // land at different points of its saves.
        const pid_t child = SaveInChild(next, path, 1000);
        ::usleep(static_cast<useconds_t>(2000 + 1500 * round));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const char after = WholeSetIn(path);
        // The set may be the one before the kill or the child's, but never a mix of the two.
        EXPECT_TRUE(after == before || after == next) << "round " << round << ": " << after;
    }
}

} // namespace
} // namespace strideko
