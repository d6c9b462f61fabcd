// Private-profile files: lookups without regard to case, defaults, enumeration, and in-place
// changes that leave every other line of the file as it was.
#include "platform/base/IniFile.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using platform::IniFile;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Each line tests one rule: a comment, a key before any section, blanks around a value, quotes,
// digits then letters, an empty value, and [General] again in another case.
const char kProfile[] = "; settings of the conversion\r\n"
                        "Top=1\r\n"
                        "[General]\r\n"
                        "Name = Walk trial \r\n"
                        "Quoted=\" padded \"\r\n"
                        "Count=12abc\r\n"
                        "Empty=\r\n"
                        "\r\n"
                        "[Mapping]\n" // an LF line among CR LF lines
                        "LHipAngles=Hip Flexion\r\n"
                        "; a comment inside\r\n"
                        "[general]\r\n" // the same section again: its keys join the first one's
                        "Extra=yes\r\n"
                        "name=shadowed\r\n";

} // namespace

// Most rows spell section and key in another case than the file; std::nullopt means nothing may be
// found, unlike Empty, which is found with an empty value.
TEST(IniFile, Value_FindsKeysWithoutRegardToCase)
{
    const IniFile ini = IniFile::parse(kProfile);
    struct Case
    {
        const char *section;
        const char *key;
        std::optional<std::string> value;
    } const cases[] = {
        {"General", "Name", "Walk trial"},
        {"GENERAL", "name", "Walk trial"}, // the first of two keys wins
        {"general", "QUOTED", " padded "}, // one pair of quotes goes, the blanks in it stay
        {"General", "Empty", ""},
        {"General", "Extra", "yes"}, // from the second [general]
        {"mapping", "lhipangles", "Hip Flexion"},
        {"", "top", "1"}, // above the first section
        {"Mapping", "; a comment inside", std::nullopt},
        {"General", "Missing", std::nullopt},
        {"Missing", "Name", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.value(c.section, c.key), c.value);
    }
    EXPECT_EQ(ini.string("General", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.rawValue("General", "Quoted"), "\" padded \"");
}

// "12abc" stops at the letter, " -3" takes the blank and the sign, and no digits or an empty value
// give 0; only the missing E returns the default.
TEST(IniFile, Integer_ReadsAsAtoiWithDefaultWhenMissing)
{
    const IniFile ini = IniFile::parse("[S]\nA=12abc\nB= -3\nC=x\nD=\n");
    EXPECT_EQ(ini.integer("S", "A", 7), 12);
    EXPECT_EQ(ini.integer("S", "B", 7), -3);
    EXPECT_EQ(ini.integer("S", "C", 7), 0);
    EXPECT_EQ(ini.integer("S", "D", 7), 0);
    EXPECT_EQ(ini.integer("S", "E", 7), 7);
}

TEST(IniFile, SectionsAndKeys_EnumerateEachNameOnceInFileOrder)
{
    const IniFile ini = IniFile::parse(kProfile);
    // Each section appears once, in first-seen order and with its first spelling; the lines above
    // the first header are not listed.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"General", "Mapping"}));
    // Extra from the second block follows the first block's keys; name=shadowed is left out
    // because Name is already there.
    EXPECT_EQ(ini.keys("general"),
              (std::vector<std::string>{"Name", "Quoted", "Count", "Empty", "Extra"}));
    EXPECT_EQ(ini.keys(""), (std::vector<std::string>{"Top"}));
    EXPECT_TRUE(ini.keys("none").empty());
}

TEST(IniFile, SetValue_ChangesOneLineInPlace)
{
    IniFile ini = IniFile::parse(kProfile);
    // Only that line changes; it keeps the file's spelling "Count" and gets no blanks around '='.
    ini.setValue("general", "COUNT", "13");
    std::string want = kProfile;
    want.replace(want.find("Count=12abc"), 11, "Count=13");
    want.replace(want.find("[Mapping]\n"), 10, "[Mapping]\r\n"); // every line is written CR LF
    EXPECT_EQ(ini.text(), want);
}

TEST(IniFile, SetValue_AddsKeyAfterLastKeyOfSectionAndNewSectionAtEnd)
{
    IniFile ini = IniFile::parse("[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n");
    // "a" matches [A], so z goes right after x, its last key, ahead of the blank line and the
    // comment before [B].
    ini.setValue("a", "z", "3");
    // An unknown section goes at the end after a blank line; a key of the empty section goes above
    // the first header.
    ini.setValue("C", "w", "4");
    ini.setValue("", "top", "5");
    EXPECT_EQ(ini.text(),
              "top=5\r\n[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n");
}

TEST(IniFile, SetValue_RoundTripsAwkwardValuesWithoutAddingLines)
{
    const char *const values[] = {" lead", "trail ", "\"quoted\"", "\"", "a=b", "[x]", ""};
    IniFile ini;
    // Each value must survive a fresh parse unchanged, despite the trimming and unquoting that
    // value() applies on reading.
    for (const char *v : values) {
        ini.setValue("S", "K", v);
        EXPECT_EQ(IniFile::parse(ini.text()).value("S", "K"), v);
    }
    // After reparsing, S is still the only section, so the CR LF inside the value did not start
    // new lines.
    ini.setValue("S", "K", "one\r\n[Evil]\r\nInjected=1");
    const IniFile again = IniFile::parse(ini.text());
    EXPECT_EQ(again.sections(), std::vector<std::string>{"S"});
    EXPECT_FALSE(again.value("Evil", "Injected"));
    // A name with a line break is written without it, and then names that key.
    ini.setValue("S", "a b", "1");
    ini.setValue("S", "a\nb", "2");
    EXPECT_EQ(ini.value("S", "a b"), "2");
    EXPECT_EQ(ini.keys("S"), (std::vector<std::string>{"K", "a b"}));
}

TEST(IniFile, RemoveKeyAndSection_LeaveTheRestOfTheFile)
{
    IniFile ini = IniFile::parse(kProfile);
    // The next line's std::nullopt shows that name=shadowed went too, since value() finds keys of
    // the second block, as it did with Extra.
    ini.removeKey("GENERAL", "name");
    EXPECT_FALSE(ini.value("General", "Name"));
    EXPECT_EQ(ini.value("General", "Quoted"), " padded ");
    ini.removeSection("general");
    // Both [general] blocks go with all their lines, the blank line before [Mapping] included; the
    // comment inside Mapping stays.
    EXPECT_EQ(ini.text(), "; settings of the conversion\r\nTop=1\r\n[Mapping]\r\n"
                          "LHipAngles=Hip Flexion\r\n; a comment inside\r\n");
    ini.removeSection("none");
    ini.removeKey("Mapping", "none");
    EXPECT_EQ(ini.sections(), std::vector<std::string>{"Mapping"});
}

TEST(IniFile, Parse_ToleratesMalformedLines)
{
    using namespace std::string_view_literals;
    const IniFile ini = IniFile::parse("\xEF\xBB\xBF[S\r\nnoequals\r\n=x\r\n"
                                       "k=v\r\n[]\r\n\0\xff=1\r\n[T]]\r\nq=\"open\r\n"sv);
    // k is found in S: the BOM is not part of the name, "[S" opens S, and lines without '=' or
    // without a key do not end the section.
    EXPECT_EQ(ini.value("S", "k"), "v");
    EXPECT_EQ(ini.value("T", "q"), "\"open");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"S", "T"}));
}

TEST(IniFile, WriteString_SavesAtomicallyAndReadsBack)
{
    TempDir dir;
    const std::string path = dir.write("Strideko.ini", "; keep me\n[Vars]\nA=1\n");
    EXPECT_EQ(IniFile::readString(path, "vars", "a", "none"), "1");
    EXPECT_TRUE(IniFile::writeString(path, "Vars", "B", "2"));
    EXPECT_EQ(IniFile::readInt(path, "VARS", "b", 0), 2);
    // The LF-only file is written back with CR LF on every line, keeping the comment, with B after
    // A.
    EXPECT_EQ(readFile(path), "; keep me\r\n[Vars]\r\nA=1\r\nB=2\r\n");
    EXPECT_TRUE(IniFile::deleteKey(path, "vars", "A"));
    EXPECT_TRUE(IniFile::deleteSection(path, "vars"));
    EXPECT_EQ(readFile(path), "; keep me\r\n");
    // A missing file reads as empty: the default comes back, deleting succeeds, and no file is
    // created.
    EXPECT_EQ(IniFile::readString(dir.file("missing.ini"), "S", "K", "dflt"), "dflt");
    EXPECT_TRUE(IniFile::deleteSection(dir.file("missing.ini"), "S"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.ini")));
}

TEST(IniFile, WriteString_FailsWithoutTouchingAFileItCannotRead)
{
    TempDir dir;
    // A folder where the file should be: it cannot be read, so nothing may replace it.
    std::filesystem::create_directory(dir.file("profile.ini"));
    EXPECT_FALSE(IniFile::tryLoad(dir.file("profile.ini")));
    // writeString refuses to save over a path it could not read, so the directory stays.
    EXPECT_FALSE(IniFile::writeString(dir.file("profile.ini"), "S", "K", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("profile.ini")));
    EXPECT_FALSE(IniFile::writeString(dir.file("no/such/folder.ini"), "S", "K", "v"));
}

TEST(IniFile, NamedPipe_IsRefusedAtOnceAndLeftAlone)
{
    TempDir dir;
    const std::string fifo = testing_support::makeFifo(dir, "profile.ini");
    const testing_support::ScopedAlarm watchdog(20);
    EXPECT_FALSE(IniFile::tryLoad(fifo));
    EXPECT_EQ(IniFile::readString(fifo, "S", "K", "dflt"), "dflt");
    EXPECT_FALSE(IniFile::writeString(fifo, "S", "K", "v"));
    // The path is still a FIFO, so the failed write neither replaced nor removed it.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}
