// Averaging DST/GCD files of gait cycles into one file: numeric sections of one variable are
// grouped across the files, and for every row and column the mean and the population standard
// deviation over the group's sections are written as an averaged section (all means of a row,
// then all deviations).
#pragma once

#include "gaitsmith/CGcd.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace gaitsmith {

// The header line of every averaged file.
inline constexpr std::string_view kAverageHeader = "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith";

// The name without a leading "Left" or "Right" (any case): "LeftKnee" gives "Knee".
std::string RemoveSidePrefix(std::string_view name);

struct AverageOptions
{
    int nResolution = 3; // decimals of the written values, 0 to 8
    bool bReference = false;
    bool bLeft = true;
    bool bRight = true;
    bool bCombine = false; // one group for the left and right sections of a variable
};

// One group of sections averaged together.
class CGcdAverage
{
public:
    std::string m_strTitle; // the title line written for the group (before the count)
    std::string m_strName;  // the key: the name, with Combine without its side word
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<int> m_arFileIndex;    // per member: the read file it came from
    std::vector<int> m_arSectionIndex; // per member: its index in that file
};

// The groups and the reference lines made of read files, in the order they were added.
class CAverageGrouping
{
public:
    explicit CAverageGrouping(const AverageOptions &options) : m_options(options) {}
    // Adds the sections of file, the fileIndex-th read file.
    void AddFile(const CGcd &file, int fileIndex);

    std::vector<CGcdAverage> m_arGroups;
    std::vector<std::string> m_arReference; // REFERENCE lines, no two equal without case

private:
    AverageOptions m_options;
    // The first group of each key, by the key in lower case (keys compare without regard to
    // case): a section finds its group at once however many groups there are.
    std::unordered_map<std::string, std::size_t> m_groupOfKey;
};

// The value lines of one group: row r holds the means of its columns, then their deviations,
// each as "%.Rf " (so every line ends with a blank). Sums and results are single precision; a
// value missing from a member reads as 0.
std::vector<std::string> AverageGroupLines(const CGcdAverage &group,
                                           const std::vector<const CGcd *> &files, int resolution);

// The averaged file of the read files: the header, the REFERENCE section when asked for and
// not empty, then one section per group titled with the group's title and member count.
// progress gets "Calculating Variable ..." and positions 50 to 100.
void BuildAverageFile(const CAverageGrouping &grouping, const std::vector<const CGcd *> &files,
                      const AverageOptions &options, CGcd &output,
                      platform::ProgressSink &progress);

// The whole operation: reads every path quietly (a file that cannot be read is skipped after
// its message), groups, computes and saves to outputPath. False when the output could not be
// written (after the writer's message).
bool AverageFiles(const std::vector<std::string> &paths, const std::string &outputPath,
                  const AverageOptions &options, platform::MessageSink &messages,
                  platform::ProgressSink &progress);

} // namespace gaitsmith
