// Grouping, the statistics and the averaged file.
#include "gaitsmith/CGcdAverage.h"

#include "platform/base/AsciiText.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <cmath>

namespace gaitsmith {

namespace {

using platform::equalNoCase;
using platform::startsWithNoCase;

// The title of a numeric section in its written form: "!" name, then "-" and each dimension.
std::string titleOf(std::string_view name, const std::vector<std::uint16_t> &dims)
{
    std::string title = "!" + std::string(name);
    for (const std::uint16_t dim : dims)
        title += "-" + platform::formatInt(dim);
    return title;
}

// One member of a group: its section, and for a numeric section its values in file order as
// the reader converted them.
struct Member
{
    const CGcdData *section = nullptr;
    const std::vector<float> *values = nullptr;
};

// The number of the value text at (row, column): the reader's conversion of that token of the
// section's values in file order (a value past the float range is the largest float, so no
// infinity reaches the sums); a value the section does not hold reads as 0.
float valueAt(const Member &member, int row, std::size_t column)
{
    const CGcdData &section = *member.section;
    if (section.IsText() || section.GetValuesPerRow() <= 0)
        return static_cast<float>(
            platform::atof(section.GetValueText(row, static_cast<int>(column))));
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(section.GetValuesPerRow()) +
        column;
    return column < static_cast<std::size_t>(section.GetValuesPerRow()) &&
                   index < member.values->size()
               ? (*member.values)[index]
               : 0.0f;
}

} // namespace

std::string RemoveSidePrefix(std::string_view name)
{
    if (startsWithNoCase(name, "LEFT"))
        return std::string(name.substr(4));
    if (startsWithNoCase(name, "RIGHT"))
        return std::string(name.substr(5));
    return std::string(name);
}

void CAverageGrouping::AddFile(const CGcd &file, int fileIndex)
{
    for (std::size_t j = 0; j < file.GetSections().size(); ++j) {
        const CGcdData &section = *file.GetSections()[j];
        if (section.IsText()) {
            if (!equalNoCase(section.GetName(), "REFERENCE"))
                continue;
            for (const std::string_view line : section.GetLines()) {
                bool known = false;
                for (const std::string &held : m_arReference)
                    known = known || equalNoCase(held, line);
                if (!known)
                    m_arReference.emplace_back(line);
            }
            continue;
        }
        const std::string key =
            m_options.bCombine ? RemoveSidePrefix(section.GetName()) : section.GetName();
        const int rows = section.GetRowCount();
        const int columns = section.GetColumnCount();
        std::string folded = platform::lowerAscii(key);
        const auto found = m_groupOfKey.find(folded);
        CGcdAverage *group = found == m_groupOfKey.end() ? nullptr : &m_arGroups[found->second];
        if (group) {
            if (group->m_nRows == rows && group->m_nColumns == columns) {
                group->m_arFileIndex.push_back(fileIndex);
                group->m_arSectionIndex.push_back(static_cast<int>(j));
            }
            continue;
        }
        const int side = section.GetSide();
        const bool wanted = m_options.bCombine || (side == 0 && m_options.bLeft) ||
                            (side == 1 && m_options.bRight) ||
                            (side == 2 && !m_options.bLeft && !m_options.bRight);
        if (!wanted)
            continue;
        CGcdAverage made;
        made.m_nRows = rows;
        made.m_nColumns = columns;
        // An averaged input's title already ends in its count, which a second count behind it
        // would turn into a title read as averaged over no files: its name and dimensions
        // stand for it, as they do for a combined group.
        made.m_strTitle = m_options.bCombine || section.IsAverage()
                              ? titleOf(key, section.GetDims())
                              : section.GetHeader();
        made.m_strName = key;
        made.m_arFileIndex.push_back(fileIndex);
        made.m_arSectionIndex.push_back(static_cast<int>(j));
        m_groupOfKey.emplace(std::move(folded), m_arGroups.size());
        m_arGroups.push_back(std::move(made));
    }
}

std::vector<std::string> AverageGroupLines(const CGcdAverage &group,
                                           const std::vector<const CGcd *> &files, int resolution)
{
    const std::string format = platform::formatv("%%.%df ", resolution);
    std::vector<Member> members;
    for (std::size_t m = 0; m < group.m_arFileIndex.size(); ++m) {
        const CGcd &file = *files[static_cast<std::size_t>(group.m_arFileIndex[m])];
        Member &member = members.emplace_back();
        member.section =
            file.GetSections()[static_cast<std::size_t>(group.m_arSectionIndex[m])].get();
        member.values = &member.section->GetValues();
    }
    const std::size_t columns =
        group.m_nColumns > 0 ? static_cast<std::size_t>(group.m_nColumns) : 0;
    const std::size_t rows = group.m_nRows > 0 ? static_cast<std::size_t>(group.m_nRows) : 0;
    // The sums of every cell, member after member, so that each member's values are read in
    // their order; each cell still adds its values in member order, as one cell at a time would.
    std::vector<float> means(rows * columns, 0.0f), deviations(rows * columns, 0.0f);
    const float n = static_cast<float>(members.size());
    for (const Member &member : members)
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c)
                means[r * columns + c] += valueAt(member, static_cast<int>(r), c);
    for (float &mean : means)
        mean = members.empty() ? 0.0f : mean / n;
    for (const Member &member : members)
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c) {
                const float d = valueAt(member, static_cast<int>(r), c) - means[r * columns + c];
                deviations[r * columns + c] += d * d;
            }
    for (float &deviation : deviations)
        deviation = members.empty() ? 0.0f : std::sqrt(deviation / n);
    std::vector<std::string> lines;
    lines.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c)
            line += platform::format(format, {means[r * columns + c]});
        for (std::size_t c = 0; c < columns; ++c)
            line += platform::format(format, {deviations[r * columns + c]});
        lines.push_back(std::move(line));
    }
    return lines;
}

void BuildAverageFile(const CAverageGrouping &grouping, const std::vector<const CGcd *> &files,
                      const AverageOptions &options, CGcd &output, platform::ProgressSink &progress)
{
    output.Close();
    output.SetHeader(std::string(kAverageHeader));
    if (options.bReference && !grouping.m_arReference.empty()) {
        auto reference = std::make_unique<CGcdData>();
        reference->SetHeader("$REFERENCE");
        reference->SetName("REFERENCE");
        reference->SetText(true);
        reference->SetLines(grouping.m_arReference);
        output.AddSection(std::move(reference));
    }
    const std::size_t count = grouping.m_arGroups.size();
    const float step = count > 0 ? 50.0f / static_cast<float>(count) : 0.0f;
    for (std::size_t g = 0; g < count; ++g) {
        const CGcdAverage &group = grouping.m_arGroups[g];
        progress.setProgressText("Calculating Variable " + group.m_strTitle);
        auto section = std::make_unique<CGcdData>();
        section->SetHeader(group.m_strTitle + " " +
                           platform::formatInt(static_cast<long long>(group.m_arFileIndex.size())));
        section->SetLines(AverageGroupLines(group, files, options.nResolution));
        output.AddSection(std::move(section));
        progress.setProgressPos(static_cast<int>(static_cast<double>(g + 1) * step + 50.0));
    }
}

bool AverageFiles(const std::vector<std::string> &paths, const std::string &outputPath,
                  const AverageOptions &options, platform::MessageSink &messages,
                  platform::ProgressSink &progress)
{
    progress.beginProgress(0, 100, 1, false, "");
    std::vector<std::unique_ptr<CGcd>> read;
    CAverageGrouping grouping(options);
    const float step = paths.empty() ? 0.0f : 50.0f / static_cast<float>(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        progress.setProgressText("Opening file " + paths[i]);
        auto file = std::make_unique<CGcd>(messages, platform::silentProgress());
        file->SetFileName(paths[i]);
        // The members' values are read, not their value lines.
        if (!file->OpenValues())
            continue;
        grouping.AddFile(*file, static_cast<int>(read.size()));
        read.push_back(std::move(file));
        progress.setProgressPos(static_cast<int>(static_cast<double>(i + 1) * step));
    }
    progress.setProgressPos(50);
    std::vector<const CGcd *> files;
    for (const auto &file : read)
        files.push_back(file.get());
    CGcd output(messages, progress);
    output.SetFileName(outputPath);
    BuildAverageFile(grouping, files, options, output, progress);
    progress.endProgress();
    return output.Save(outputPath);
}

} // namespace gaitsmith
