// What every DST/GCD reader and writer must do when memory runs out, checked with the n-th
// allocation failing for each n the step reaches (FailingAllocations.h; the test binary links
// kvq_failing_new): an open fails whole with the reader's message and holds no sections, a save
// fails whole with its message and leaves the file, its folder and the document as they were,
// and the next call succeeds as if nothing had happened.
#pragma once

#include "testing/FailingAllocations.h"
#include "testing/GcdSectionFacts.h"
#include "testing/TestSupport.h"

#include "platform/base/FileIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A program's CGcd with recorders for its messages and progress.
template <class Gcd> struct GcdUnderTest
{
    RecordingMessageSink messages;
    RecordingProgress progress;
    Gcd gcd{messages, progress};
};

// The header line and, section by section, the title's parts and the kept lines: what an open
// made of a file, whichever program's model holds it.
template <class Gcd> std::string gcdModelDump(const Gcd &gcd)
{
    std::string out = gcd.GetHeader() + "\n";
    for (const auto &section : gcd.GetSections()) {
        const GcdSectionFacts f = gcdSectionFacts(*section);
        out += f.header + "|" + f.name + "|" + std::to_string(f.valuesPerRow) + "|" +
               std::to_string(f.rows) + "|" + std::to_string(f.real) + "\n";
        for (const std::string &line : gcdSectionLines(*section).toStrings())
            out += "  " + line + "\n";
    }
    return out;
}

// Opens path with the n-th allocation failing, for every n the open reaches. Each open fails
// whole with "Not enough memory to read DST file <path>" alone, no sections and its progress
// ended, or (where the failure was absorbed) reads the file whole; the next open of the same
// object reads it whole. dump tells what a whole read holds (gcdModelDump and what the program
// keeps beside it).
template <class Gcd>
void expectOpenWholeAtEachFailingAllocation(const std::string &path,
                                            const std::function<std::string(const Gcd &)> &dump,
                                            const std::function<void(Gcd &)> &beforeOpen = {})
{
    std::string whole;
    {
        GcdUnderTest<Gcd> clean;
        clean.gcd.SetFileName(path);
        if (beforeOpen)
            beforeOpen(clean.gcd);
        ASSERT_TRUE(clean.gcd.Open());
        whole = dump(clean.gcd);
    }
    std::unique_ptr<GcdUnderTest<Gcd>> t;
    bool opened = false;
    const int failing = ForEachFailingAllocation(
        [&] {
            t = std::make_unique<GcdUnderTest<Gcd>>();
            t->gcd.SetFileName(path);
            if (beforeOpen)
                beforeOpen(t->gcd);
        },
        [&] { opened = t->gcd.Open(); },
        [&](long n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " failed");
            if (opened) {
                EXPECT_EQ(dump(t->gcd), whole);
            } else {
                EXPECT_EQ(t->messages.texts(),
                          std::vector<std::string>{"Not enough memory to read DST file " + path});
                EXPECT_TRUE(t->gcd.GetSections().empty());
                EXPECT_FALSE(t->gcd.IsFileOpen());
            }
            EXPECT_EQ(t->progress.begins, t->progress.ends) << "the progress is ended";
            t->messages.entries.clear();
            ASSERT_TRUE(t->gcd.Open()) << "the next open reads the file";
            EXPECT_EQ(dump(t->gcd), whole);
            EXPECT_TRUE(t->messages.texts().empty());
        });
    EXPECT_GT(failing, 0) << "the open allocates";
}

// Saves to target with the n-th allocation failing, for every n the save reaches; prepare
// makes the document anew before each save (it reads the file and changes it). Each save fails
// whole: FALSE, "Not enough memory to save <target>" alone, the target's bytes and its folder's
// entries as they were, the progress ended, the document as prepare left it (dump) with its
// file name; or, where the failure was absorbed, writes expected whole. The next save then
// writes expected.
template <class Gcd>
void expectSaveWholeAtEachFailingAllocation(const std::string &target,
                                            const std::function<void(Gcd &)> &prepare,
                                            const std::function<std::string(Gcd &)> &dump,
                                            const std::string &expected)
{
    const std::string before = readFile(target);
    const std::string folder = target.substr(0, target.find_last_of('/'));
    const std::size_t entries = entriesIn(folder);
    std::unique_ptr<GcdUnderTest<Gcd>> t;
    std::string prepared, name;
    bool saved = false;
    const int failing = ForEachFailingAllocation(
        [&] {
            // The file that was saved before goes back to its old bytes first.
            ASSERT_EQ(platform::saveFileAtomically(target, before, false),
                      platform::FileError::None);
            t = std::make_unique<GcdUnderTest<Gcd>>();
            prepare(t->gcd);
            prepared = dump(t->gcd);
            name = t->gcd.GetFileName();
            t->messages.entries.clear();
        },
        [&] { saved = t->gcd.Save(target); },
        [&](long n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " failed");
            EXPECT_EQ(t->progress.begins, t->progress.ends) << "the progress is ended";
            EXPECT_EQ(entriesIn(folder), entries) << "no temporary file is left";
            if (saved) {
                EXPECT_EQ(readFile(target), expected);
                return;
            }
            EXPECT_EQ(t->messages.texts(),
                      std::vector<std::string>{"Not enough memory to save " + target});
            EXPECT_EQ(readFile(target), before);
            EXPECT_EQ(dump(t->gcd), prepared);
            EXPECT_EQ(t->gcd.GetFileName(), name);
            t->messages.entries.clear();
            ASSERT_TRUE(t->gcd.Save(target)) << "the next save writes the file";
            EXPECT_EQ(readFile(target), expected);
            EXPECT_EQ(t->gcd.GetFileName(), target);
            EXPECT_TRUE(t->messages.texts().empty());
        });
    EXPECT_GT(failing, 0) << "the save allocates";
}

} // namespace testing_support
