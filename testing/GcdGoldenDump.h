// The parts of a golden dump that every program's DST/GCD sections share, written from what the
// programs' sections have in common.
#pragma once

#include "testing/GcdGolden.h"
#include "testing/GcdSectionFacts.h"

#include "platform/base/NumberText.h"

#include <string>
#include <vector>

namespace testing_support {

// What a read returned and the file's members.
template <class File> std::string dumpGcdFile(const File &gcd, bool opened)
{
    std::string out;
    gcdGoldenLine(out, "result", opened ? "1" : "0");
    gcdGoldenLine(out, "header", gcdGoldenEscape(gcd.GetHeader()));
    gcdGoldenLine(out, "flags",
                  platform::formatv("hasAverage=%d gcd=%d cancelled=%d fileOpen=%d sections=%d",
                                    gcd.HasAverage() ? 1 : 0, gcd.IsGcd() ? 1 : 0,
                                    gcd.IsCancelled() ? 1 : 0, gcd.IsFileOpen() ? 1 : 0,
                                    gcd.GetSections().size()));
    return out;
}

// The title members, kind and counts of a section.
template <class Section> void dumpGcdSectionTitle(std::string &out, const Section &s)
{
    const GcdSectionFacts f = gcdSectionFacts(s);
    gcdGoldenLine(out, "section", gcdGoldenEscape(f.header));
    std::string dims;
    for (const auto dim : f.dims)
        dims += platform::formatv(" %d", static_cast<int>(dim));
    gcdGoldenLine(out, "  title",
                  "name=[" + gcdGoldenEscape(f.name) + "] key=[" + gcdGoldenEscape(f.key) +
                      "] dims=[" + dims +
                      platform::formatv(" ] text=%d average=%d files=%d", f.text ? 1 : 0,
                                        f.average ? 1 : 0, f.filesAveraged));
    gcdGoldenLine(out, "  counts",
                  platform::formatv("valuesPerRow=%d rows=%d real=%d rowCount=%d columnCount=%d",
                                    f.valuesPerRow, f.rows, f.real ? 1 : 0, s.GetRowCount(),
                                    s.GetColumnCount()));
}

// The section's title (dumpGcdSectionTitle), then the lines it keeps.
template <class Section> void dumpGcdSectionTitleAndLines(std::string &out, const Section &s)
{
    dumpGcdSectionTitle(out, s);
    gcdGoldenTexts(out, "  lines", gcdSectionLines(s).toStrings());
}

// What the section writes back (not const: a section may bring its lines up to date first).
template <class Section> void dumpGcdSectionWritten(std::string &out, Section &s)
{
    std::string written;
    s.Write(written);
    gcdGoldenTexts(out, "  written", {written});
}

// Values (row, column) by GetValue, the value block's size, the column ranges and the user range
// of a section that keeps its values as floats.
inline void dumpGcdSectionValues(std::string &out, const common::CGcdData &s)
{
    std::vector<std::string> values;
    for (int r = 0; r < s.GetRows(); ++r)
        for (int c = 0; c < s.GetValuesPerRow(); ++c)
            values.push_back(gcdGoldenBits(s.GetValue(r, c)));
    gcdGoldenTexts(out, "  values", values);
    gcdGoldenLine(out, "  block", platform::formatv("%d", s.GetValues().size()));
    std::vector<std::string> ranges;
    for (const auto &range : s.GetRanges())
        ranges.push_back(gcdGoldenBits(range.fMin) + " " + gcdGoldenBits(range.fMax));
    gcdGoldenTexts(out, "  ranges", ranges);
    gcdGoldenLine(
        out, "  user",
        platform::formatv("capacity=%d on=%d ", s.GetRangeCapacity(), s.IsUserRange() ? 1 : 0) +
            gcdGoldenBits(s.GetUserMin()) + " " + gcdGoldenBits(s.GetUserMax()));
}

} // namespace testing_support
