// Lines kept in one block: value lines packed and read back as they were (tabs as blanks),
// plain lines, changes after packing, and copies that leave the spare room behind.
#include "common/GcdLines.h"

#include "platform/base/SampleArena.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using common::GcdLines;

namespace {

std::vector<std::string> valueLines()
{
    return {"1 2 3", "-123.45678900 0.00000001 +.5 5. - + .", "", " ", "7", "1\t2\t\t3", "12\r",
            "\v9\f \r10\r \t11\v\f", "0123456789 .-+0123456789 .-+0123456789 .-+",
            std::string(1001, '9'),
            // Sixteen characters, one more and one fewer; a rare one after sixteen plain ones.
            "0123456789 .-+01", "0123456789 .-+012", "0123456789 .-+0",
            "0123456789 .-+01\v23456789 .-+0123456789\f", "  -1.5 2.25 \r"};
}

// A line as a reader keeps it: tabs turned into blanks.
std::string kept(std::string line)
{
    for (char &c : line)
        if (c == '\t')
            c = ' ';
    return line;
}

} // namespace

TEST(GcdLines, ValueLines_PackAndReadBackAsKept)
{
    GcdLines lines;
    std::vector<std::string> expected;
    for (const std::string &line : valueLines()) {
        ASSERT_TRUE(lines.appendValueLine(line)) << line;
        expected.push_back(kept(line));
    }
    EXPECT_TRUE(lines.packed());
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.toStrings(), expected);
    // Read backwards too: each line stands on its own.
    for (std::size_t i = expected.size(); i-- > 0;)
        EXPECT_EQ(lines[i], expected[i]) << i;
}

// What a writer gets of the lines: each with its line end, after what it wrote before, the same
// from a packed block as from a plain one.
TEST(GcdLines, AppendWithLineEnds_WritesEveryLineAsKept)
{
    GcdLines packed;
    GcdLines plain{"not a value line"};
    std::string expected = "before\r\n";
    std::string plainExpected = expected + "not a value line\r\n";
    for (const std::string &line : valueLines()) {
        ASSERT_TRUE(packed.appendValueLine(line));
        ASSERT_TRUE(plain.appendValueLine(line));
        expected += kept(line) + "\r\n";
        plainExpected += kept(line) + "\r\n";
    }
    ASSERT_TRUE(packed.packed());
    ASSERT_FALSE(plain.packed());
    std::string out = "before\r\n";
    packed.appendWithLineEnds(out);
    EXPECT_EQ(out, expected);
    out = "before\r\n";
    plain.appendWithLineEnds(out);
    EXPECT_EQ(out, plainExpected);
    out = "x";
    GcdLines().appendWithLineEnds(out);
    EXPECT_EQ(out, "x");
}

// Lines kept in an arena's slot read as the block they came from, copies share the slot, and
// every change moves the bytes to a block of the changed lines' own, leaving the others as kept.
TEST(GcdLines, KeptCopyInAnArena_ReadsAsKeptAndChangesApart)
{
    GcdLines body;
    for (const std::string &line : valueLines())
        ASSERT_TRUE(body.appendValueLine(line));
    GcdLines plainBody{"a text line", "another"};
    const std::vector<std::string> expected = body.toStrings();
    const auto arena = platform::SampleArena::Create(std::size_t(1) << 16);
    struct Change
    {
        const char *name;
        std::function<void(GcdLines &)> change;
        std::function<void(std::vector<std::string> &)> expect;
    };
    const std::vector<Change> changes = {
        {"none", [](GcdLines &) {}, [](std::vector<std::string> &) {}},
        {"push_back", [](GcdLines &l) { l.push_back("x"); },
         [](std::vector<std::string> &e) { e.push_back("x"); }},
        {"appendValueLine", [](GcdLines &l) { ASSERT_TRUE(l.appendValueLine("1\t2")); },
         [](std::vector<std::string> &e) { e.push_back("1 2"); }},
        {"insert", [](GcdLines &l) { l.insert(l.begin() + 1, "y"); },
         [](std::vector<std::string> &e) { e.insert(e.begin() + 1, "y"); }},
        {"erase", [](GcdLines &l) { l.erase(l.begin()); },
         [](std::vector<std::string> &e) { e.erase(e.begin()); }},
        {"pop_back", [](GcdLines &l) { l.pop_back(); },
         [](std::vector<std::string> &e) { e.pop_back(); }},
    };
    for (const GcdLines *source : {&body, &plainBody}) {
        const std::vector<std::string> before = source->toStrings();
        for (const Change &c : changes) {
            SCOPED_TRACE(c.name);
            GcdLines kept = source->keptCopy(arena);
            EXPECT_EQ(kept, before);
            EXPECT_EQ(kept, *source);
            const GcdLines sharing = kept;
            c.change(kept);
            std::vector<std::string> changed = before;
            c.expect(changed);
            EXPECT_EQ(kept, changed);
            EXPECT_EQ(sharing, before) << "a copy keeps the lines as kept";
            std::string out;
            sharing.appendWithLineEnds(out);
            std::string joined;
            for (const std::string &line : before)
                joined += line + "\r\n";
            EXPECT_EQ(out, joined);
        }
    }
    EXPECT_EQ(body, expected) << "the source is left as it was";
    // No arena, or one without room: a block of the lines' own.
    EXPECT_EQ(body.keptCopy(nullptr), expected);
    const auto full = platform::SampleArena::Create(64);
    EXPECT_EQ(body.keptCopy(full), expected);
}

TEST(GcdLines, RefusesBytesNoValueLineHolds_AndStaysAsItWas)
{
    for (const std::string &bad :
         {std::string("1 a"), std::string("1,5"), std::string("1e5"), std::string("2 \xff"),
          std::string("3 \0", 3), std::string("\n")}) {
        GcdLines lines;
        ASSERT_TRUE(lines.appendValueLine("1 2"));
        EXPECT_FALSE(lines.appendValueLine(bad));
        EXPECT_EQ(lines, std::vector<std::string>{"1 2"});
        ASSERT_TRUE(lines.appendValueLine("3"));
        EXPECT_EQ(lines, (std::vector<std::string>{"1 2", "3"}));
    }
}

TEST(GcdLines, ChangesAfterPacking_KeepEveryLine)
{
    GcdLines lines;
    for (const std::string_view line : {"1 2", "3\t4", "5"})
        ASSERT_TRUE(lines.appendValueLine(line));
    lines.push_back("kept as read");
    EXPECT_FALSE(lines.packed());
    EXPECT_EQ(lines, (std::vector<std::string>{"1 2", "3 4", "5", "kept as read"}));
    lines.insert(lines.begin(), "");
    lines.erase(lines.begin() + 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "1 2", "5", "kept as read"}));
    lines.pop_back();
    EXPECT_EQ(lines, (std::vector<std::string>{"", "1 2", "5"}));
    // Value lines after plain ones are kept plain, tabs turned into blanks all the same.
    ASSERT_TRUE(lines.appendValueLine("6\t7"));
    EXPECT_EQ(lines.back(), "6 7");
    lines.clear();
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(lines.appendValueLine("8"));
    EXPECT_TRUE(lines.packed());
}

TEST(GcdLines, Copies_EqualTheOriginal_PackedOrPlain)
{
    GcdLines packed;
    for (const std::string &line : valueLines())
        ASSERT_TRUE(packed.appendValueLine(line));
    const GcdLines copy = packed;
    EXPECT_EQ(copy, packed);
    GcdLines plain;
    for (const std::string &line : valueLines())
        plain.push_back(kept(line));
    EXPECT_FALSE(plain.packed());
    EXPECT_EQ(plain, packed);
    EXPECT_EQ(packed, plain);
    GcdLines assigned;
    assigned = packed;
    EXPECT_EQ(assigned.toStrings(), plain.toStrings());
    packed.clear();
    EXPECT_EQ(assigned.size(), valueLines().size()) << "a copy owns its bytes";
}
