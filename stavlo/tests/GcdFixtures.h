// What the editor's model tests share: a reader with recorders, a second read by the viewer's
// reader, section-by-section comparison, and the sections of a file's text as blocks of lines.
#pragma once

#include "kinora/models/CGcd.h"
#include "stavlo/CGcd.h"
#include "testing/GcdBuilder.h"
#include "testing/GcdSecondRead.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace stavlo_test {

struct Reader
{
    testing_support::RecordingMessageSink messages;
    testing_support::RecordingProgress progress;
    stavlo::CGcd gcd{messages, progress};

    bool read(const std::string &bytes, const std::string &name = "test.gcd")
    {
        gcd.SetFileName(name);
        return gcd.Open(bytes);
    }
    stavlo::CGcdData &section(std::size_t i) { return *gcd.GetSections().at(i); }
};

// A header, a line before the first section (dropped by every reader), a text section, a
// single value, an averaged section and a two-column curve, written as the editor writes.
inline std::string fixtureText(bool withJunk = true)
{
    testing_support::GcdBuilder builder("#!DST-2.0 fixture header");
    if (withJunk)
        builder.line("made by hand");
    return builder.text("REFERENCE", {"trial01.gcd", "trial02.gcd"})
        .line("!Cadence")
        .line("112.50000000 ")
        .line("!KneeAngles-3 2")
        .line("1.00000000 2.00000000 3.00000000 0.10000000 0.20000000 0.30000000 ")
        .line("1.50000000 2.50000000 3.50000000 0.10000000 0.20000000 0.40000000 ")
        .line("!Hip-2")
        .line("10.0 20.0")
        .line("11.0 21.0")
        .line("12.0 22.0")
        .str();
}

// The text of each section (title line and body lines with their line ends), in file order.
inline std::vector<std::string> sectionBlocks(const std::string &text)
{
    std::vector<std::string> blocks;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        const char lead = text[pos];
        if (lead == '!' || lead == '$')
            blocks.emplace_back();
        if (!blocks.empty())
            blocks.back().append(text, pos, end - pos);
        pos = end;
    }
    return blocks;
}

inline bool allLinesEndInCrLf(const std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return !text.empty() && text.ends_with("\r\n");
}

// The file as the viewer reads it, a reader that shares no state with the editor's.
struct ViewerRead
{
    testing_support::RecordingMessageSink messages;
    testing_support::RecordingProgress progress;
    kinora::CGcd gcd{messages, progress};
    bool ok = false;

    explicit ViewerRead(const std::string &path)
    {
        gcd.SetFileName(path);
        ok = gcd.Open();
    }
};

// The viewer's section holds what the editor's section holds (values to the 8 decimals written).
inline void expectSameSection(const stavlo::CGcdData &mine, const kinora::CGcdData &theirs)
{
    SCOPED_TRACE("section " + mine.GetHeader());
    testing_support::expectSameSectionTitle(mine, theirs);
    ASSERT_EQ(theirs.GetRowCount(), mine.GetRowCount());
    if (mine.IsText()) {
        EXPECT_EQ(theirs.GetLines(), mine.GetLines());
        return;
    }
    ASSERT_EQ(theirs.GetValuesPerRow(), mine.GetValuesPerRow());
    // The viewer keeps a numeric section's values only; the editor keeps its lines to write
    // them back.
    EXPECT_TRUE(theirs.GetLines().empty());
    for (int r = 0; r < mine.GetRows(); ++r) {
        for (int c = 0; c < mine.GetValuesPerRow(); ++c) {
            const float expected = mine.GetValue(r, c);
            EXPECT_NEAR(theirs.GetValue(r, c), expected, 1e-7 * std::max(1.0f, std::fabs(expected)))
                << "row " << r << " column " << c;
        }
    }
}

inline void expectViewerReadsSame(const stavlo::CGcd &mine, const std::string &path)
{
    ViewerRead viewer(path);
    ASSERT_TRUE(viewer.ok) << testing::PrintToString(viewer.messages.texts());
    EXPECT_EQ(viewer.gcd.GetHeader(), mine.GetHeader());
    ASSERT_EQ(viewer.gcd.GetSections().size(), mine.GetSections().size());
    for (std::size_t i = 0; i < mine.GetSections().size(); ++i)
        expectSameSection(*mine.GetSections()[i], *viewer.gcd.GetSections()[i]);
}

} // namespace stavlo_test
