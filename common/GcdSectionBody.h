// Reading the body of a section as every reader of the format does: a text section's lines, a
// numeric section's value lines and their values, and the values turned from rows into columns.
#pragma once

#include "common/GcdLineScanner.h"
#include "common/GcdLines.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// What a program keeps of a numeric section's body: its value lines as text (to write them back
// or to export their values as written), its values as numbers, or both.
struct GcdBodyKeep
{
    bool lines = true;
    bool values = true;
};

// A numeric section's body as read. The reader keeps one and reuses it from section to section,
// so that its blocks grow once for the largest section of a file rather than for every section.
struct GcdNumericBody
{
    GcdLines lines;              // the value lines in file order, tabs turned into blanks
    std::vector<float> values;   // the values of all value lines, one stream in file order
    std::size_t valueCount = 0;  // values of all value lines, kept or not
    std::size_t storedLines = 0; // value lines, kept or not
    bool real = true; // the first value of the first value line has a "." (set when it has none)

    // Empties the body, keeping its blocks.
    void clear();
};

// Takes one body line (of non-zero length, no title line) into body: false, and body unchanged,
// when it is no value line. The values' block grows in steps of 1024 values, doubled when a
// section outgrows it.
bool addGcdValueLine(std::string_view line, GcdNumericBody &body, GcdBodyKeep keep);

// Called after each stored value line with the number stored so far; false stops the read.
using GcdLineCallback = std::function<bool(std::size_t storedLines)>;

// Reads body lines up to the next title line (left for GcdLineScanner::nextTitle) or the end:
// lines that are no value lines are dropped, value lines stored and their values appended.
// Returns false when afterLine stopped the read (the body then holds what was read so far).
bool readGcdNumericBody(GcdLineScanner &lines, GcdNumericBody &body,
                        const GcdLineCallback &afterLine = {}, GcdBodyKeep keep = {});

// Appends every body line of a text section, as read, up to the next title line or the end.
void readGcdTextBody(GcdLineScanner &lines, GcdLines &body);
void readGcdTextBody(GcdLineScanner &lines, std::vector<std::string> &body);

// Rows of valuesPerRow values (value (r, c) at stream[r x D + c]) to columns (at r + c x rows):
// fills columns with rows x D values, drops the values after the last whole row, and returns
// the number of rows. valuesPerRow must be at least 1.
std::size_t gcdColumnsFromStream(std::span<const float> stream, std::size_t valuesPerRow,
                                 std::vector<float> &columns);

} // namespace common
