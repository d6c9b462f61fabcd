// The conversion of a spreadsheet into GCD files.
#include "strideko/CGcdConversion.h"

#include "strideko/CGcd.h"
#include "strideko/CMappingSet.h"
#include "strideko/CSKXls.h"
#include "strideko/CStridekoLog.h"
#include "strideko/ConversionProgress.h"
#include "strideko/SKNumbers.h"

#include "common/GcdKeywords.h"
#include "common/PathParts.h"
#include "common/Spline.h"
#include "platform/base/Convert.h"
#include "platform/base/FileIO.h"
#include "platform/base/NumberText.h"

#include <cstdlib>

namespace strideko {

namespace {
// One entry per side: the letter in the file name, the prefix put before every section name, and a
// printf-style caption that takes the cycle number. The index into kSides is the side index 0 or
// 1, and the spreadsheet numbers the same side one higher.
struct Side
{
    char letter;
    std::string_view prefix;
    const char *caption;
};
// Values one section may hold (samples times columns): a curve of a gait cycle holds a few
// hundred; this keeps a mapping of absurd size from filling the memory with text.
constexpr long long kMaxSectionValues = 1LL << 22;

constexpr Side kSides[2] = {{'L', common::GcdKeyword::leftPrefix, "Left Side, Cycle %d"},
                            {'R', common::GcdKeyword::rightPrefix, "Right Side, Cycle %d"}};

// Only the name and extension are kept, with drive and folder dropped, so the progress window
// shows a short name.
std::string fileNameOf(const std::string &path)
{
    return common::SplitPathName(path) + common::SplitPathExt(path);
}

// Every number written into a section passes through here, so all sections share the decimal count
// of GcdKeyword::convertDecimals.
std::string fixed3(double value)
{
    return platform::formatFixed(value, common::GcdKeyword::convertDecimals);
}

// A mapping with 0 points counts as inactive, and a negative count counts as active. This matches
// convertMapping, which returns before StepIt only for 0, so the progress range equals the number
// of steps taken.
int activeMappings(const CMappingSet &mappings)
{
    int count = 0;
    for (int i = 0; i < mappings.GetCount(); ++i) {
        if (mappings.GetAt(i)->GetPoints() != 0)
            ++count;
    }
    return count;
}

// Why a mapping cannot become a section that reads back as written (points already resolved
// for the cycle); empty when it can.
std::string mappingProblem(const CVariableMapping &mapping, int points)
{
    if (!mapping.GetLoadError().empty())
        return mapping.GetLoadError();
    // The product is taken in long long so that it cannot overflow int. For example, 100000 points
    // times 50 variables is 5,000,000, which is above 1 << 22 = 4,194,304 and so is rejected. The
    // first test uses the raw point count, while the product uses the count already resolved from
    // the frames.
    if (mapping.GetPoints() > CVariableMapping::kMaxPoints ||
        static_cast<long long>(points) * mapping.GetVariableCount() > kMaxSectionValues)
        return platform::formatv("Number of points of %s is out of range", mapping.GetGcdName());
    for (int i = 0; i < mapping.GetDimCount(); ++i) {
        if (mapping.GetDim(i) > CVariableMapping::kMaxDimension)
            return platform::formatv("Dimensions of %s are out of range", mapping.GetGcdName());
    }
    // A blank in a title separates the files-in-average count in every GCD reader.
    if (mapping.GetGcdName().find(' ') != std::string::npos)
        return platform::formatv("Name %s holds a blank", mapping.GetGcdName());
    return {};
}

// Where the mapping's spreadsheet variables are: channels (data) or header rows. Empty with
// the kind set when they agree, else the reason the variable is not written.
std::string classify(const CSKXls &xls, const CVariableMapping &mapping, int side,
                     const std::string &title, bool &isData)
{
    int data = 0;
    int header = 0;
    const int count = mapping.GetVariableCount();
    for (int j = 0; j < count; ++j) {
        if (xls.FindColumn(mapping.GetXlsName(j), side) >= 0)
            ++data;
        else if (xls.FindHeaderRowBySide(mapping.GetXlsName(j), side) >= 0)
            ++header;
    }
    // isData is set even when an error is returned, and a variable found in neither place adds to
    // neither count. Take three variables where two are channels and one is absent: the result is
    // data=2 and header=0, so there is no error, and the absent one is written as zeros by
    // dataLines.
    isData = data > 0;
    // Both messages name the last variable examined, whichever one was the cause.
    const std::string last = mapping.GetXlsName(count - 1);
    if (data > 0 && header > 0)
        return platform::formatv(
            "ERROR : Variable %s found in data and header sections, not writing variable %s", last,
            title);
    if (data == 0 && header == 0)
        return platform::formatv("ERROR : Could not find data for %s, not writing variable %s",
                                 last, title);
    return {};
}

// P samples over the N knots x = 0 .. N-1 of the clamped spline (end slopes 0), at the
// positions m * (N / P) in single precision, held at N.
std::vector<float> resample(const std::vector<float> &y, int points)
{
    // The knots are the row indices 0..n-1. For n=101 and points=101 the step is 1.0, so every
    // sample falls on a knot and gives back the rows exactly. For points=51 the step is about
    // 1.98, so sample 1 lies at 1.98.
    const int n = static_cast<int>(y.size());
    std::vector<float> x(y.size());
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = static_cast<float>(i);
    std::vector<float> y2(y.size());
    // y2 receives the second derivatives, which InterpolateSpline needs for every sample that
    // follows.
    common::ComputeSpline(x, y, 0.0f, 0.0f, y2);
    const float step = static_cast<float>(n) / static_cast<float>(points);
    std::vector<float> samples(static_cast<std::size_t>(points), 0.0f);
    for (int m = 0; m < points; ++m) {
        float position = static_cast<float>(m) * step;
        if (position > static_cast<float>(n))
            position = static_cast<float>(n);
        float value = 0.0f;
        common::InterpolateSpline(x, y, y2, position, value);
        samples[static_cast<std::size_t>(m)] = value;
    }
    return samples;
}

// A blank goes before each value except the first of a line, so no line starts or ends with a
// blank.
void appendValue(std::string &line, bool first, double value)
{
    if (!first)
        line += ' ';
    line += fixed3(value);
}

// One line per sample, the columns' values in variable order; a variable without a channel
// gives 0 throughout. Rows without a value enter the spline as 0.
std::vector<std::string> dataLines(const CSKXls &xls, const CVariableMapping &mapping, int side,
                                   int start, int frames, int points)
{
    // The lines are filled variable by variable: each variable adds one value to every line, so
    // line m ends up holding sample m of each variable in order. The buffer y is reused and
    // overwritten for all frames entries on each pass.
    std::vector<std::string> lines(static_cast<std::size_t>(points));
    std::vector<float> y(static_cast<std::size_t>(frames));
    for (int j = 0; j < mapping.GetVariableCount(); ++j) {
        const float factor = mapping.GetFactor(j);
        std::vector<float> samples(static_cast<std::size_t>(points), 0.0f);
        // When the variable has no channel, samples keeps its zeros and the variable still adds a
        // column.
        if (const CSKData *column = xls.GetColumn(xls.FindColumn(mapping.GetXlsName(j), side))) {
            for (int i = 0; i < frames; ++i) {
                float value = 0.0f;
                column->GetValue(start + i, value);
                // The factor is applied to the rows before the spline, and rows are counted from
                // the cycle's start frame.
                y[static_cast<std::size_t>(i)] = value * factor;
            }
            samples = resample(y, points);
        }
        for (std::size_t m = 0; m < lines.size(); ++m)
            appendValue(lines[m], j == 0, samples[m]);
    }
    return lines;
}

// The single line of header values at the cycle's position in the header rows.
std::string headerLine(const CSKXls &xls, const CVariableMapping &mapping, int side, int pair)
{
    std::string line;
    for (int j = 0; j < mapping.GetVariableCount(); ++j) {
        const CSKHeader *row =
            xls.GetHeaderRow(xls.FindHeaderRowBySide(mapping.GetXlsName(j), side));
        // pair picks the cycle's value within the row. A variable with no header row writes 0, and
        // a factor scales the parsed value.
        const float value = row ? DecimalAtofFloat(row->GetValue(pair)) : 0.0f;
        appendValue(line, j == 0, value * mapping.GetFactor(j));
    }
    return line;
}
} // namespace

double CyclePercent(int start, int end, int frame)
{
    // The two ends are tested first so that they come out as exactly 0 and 100. The start == end
    // case avoids a division by zero. For example, start=10, end=110 and frame=60 gives 50, and
    // frames outside the cycle give values below 0 or above 100.
    if (frame == start)
        return 0.0;
    if (frame == end)
        return 100.0;
    if (end == start)
        return 0.0;
    return (static_cast<double>(frame) - start) * 100.0 / (static_cast<double>(end) - start);
}

std::string CGcdConversion::TargetPath(const std::string &xlsPath, char letter, int number)
{
    // Drive, folder and name are kept, and the spreadsheet's extension is replaced by
    // "_<letter><number>.gcd".
    const std::string stem = common::SplitPathDrive(xlsPath) + common::SplitPathDir(xlsPath) +
                             common::SplitPathName(xlsPath);
    return platform::formatv("%s_%c%d.gcd", stem, letter, number);
}

int CGcdConversion::ConvertToGcd(const CSKXls &xls)
{
    m_progress.Create();
    // The first pass only counts selected cycles on both sides. The range is that count times the
    // active mappings: 4 cycles and 10 active mappings give 40 steps, and saturatingNarrow caps
    // the result at the int range.
    int selected = 0;
    for (int s = 0; s < 2; ++s) {
        for (const CSKCycles &cycle : xls.GetCycles(s))
            selected += cycle.m_bSelected ? 1 : 0;
    }
    const long long range = static_cast<long long>(selected) * activeMappings(m_mappings);
    m_progress.SetRange(0, platform::saturatingNarrow<int>(range));
    m_progress.SetStep(1);
    m_progress.SetSourceText(fileNameOf(xls.GetPathName()));
    for (int s = 0; s < 2; ++s) {
        const std::vector<CSKCycles> &cycles = xls.GetCycles(s);
        for (std::size_t k = 0; k < cycles.size(); ++k) {
            // Cancel is checked only after a cycle's file is done. The first cancel ends the run,
            // and the progress window is destroyed on both ways out.
            if (cycles[k].m_bSelected && convertCycle(xls, s, static_cast<int>(k))) {
                m_progress.DestroyWindow();
                return 1;
            }
        }
    }
    m_progress.DestroyWindow();
    return 0;
}

bool CGcdConversion::convertCycle(const CSKXls &xls, int sideIndex, int cycleIndex)
{
    const CSKCycles &cycle = xls.GetCycles(sideIndex)[static_cast<std::size_t>(cycleIndex)];
    // Files are numbered by the cycle's place in the side's list, selected or not.
    const int number = cycleIndex + 1;
    const std::string target = TargetPath(xls.GetPathName(), kSides[sideIndex].letter, number);
    m_progress.SetTargetText(fileNameOf(target));
    m_log.AddLogLine(std::string(86, '-'));
    m_log.AddLogLine(platform::formatv("Converting %s To %s", xls.GetPathName(), target));
    m_log.AddLogLine(platform::formatv(kSides[sideIndex].caption, number));
    // A cycle whose end is not after its start logs its heading, writes no file and counts as not
    // cancelled, so the run goes on. Its mappings do not step the progress.
    if (cycle.m_nEnd <= cycle.m_nStart)
        return false;
    CGcd gcd;
    gcd.Open(target, true);
    // The temporal parameters are added before any mapping section.
    WriteTemporalParameters(gcd, xls, cycle.m_nPair, sideIndex, cycle.m_nStart, cycle.m_nEnd);
    // Both end frames are included: start 10 and end 110 give 101 frames.
    const int frames = cycle.m_nEnd - cycle.m_nStart + 1;
    for (int i = 0; i < m_mappings.GetCount(); ++i)
        convertMapping(gcd, xls, i, sideIndex, cycle.m_nPair, cycle.m_nStart, frames);
    m_progress.SetStatus("Creating GCD File");
    gcd.PrepareSections();
    m_progress.SetStatus("Writing GCD File to disk");
    // A save of this target that a killed process left part-way is settled just before the new
    // file is written.
    logInterruptedSave(target);
    if (gcd.Write() != platform::FileError::None)
        m_log.AddLogLine(platform::formatv("ERROR : Could not create %s", target));
    m_progress.SetStatus("");
    // A cancel pressed during a cycle still lets that cycle's file be written, and the run stops
    // after it.
    return m_progress.IsCancelled();
}

void CGcdConversion::logInterruptedSave(const std::string &target)
{
    // Old contents that could not be put back (kept elsewhere, or gone): an error the user is
    // asked to look at. Contents put back are replaced by this file at once.
    std::string where;
    const platform::SaveRecovery what = platform::recoverInterruptedSave(target, true, &where);
    const std::string text = platform::saveRecoveryMessage(what, target, where);
    // An empty message means there was nothing to settle, so nothing is logged.
    if (!text.empty())
        m_log.AddLogLine(what == platform::SaveRecovery::Failed ||
                                 what == platform::SaveRecovery::Lost
                             ? "ERROR : " + text
                             : text);
}

void CGcdConversion::convertMapping(CGcd &gcd, const CSKXls &xls, int mappingIndex, int sideIndex,
                                    int pair, int start, int frames)
{
    const CVariableMapping &mapping = *m_mappings.GetAt(mappingIndex);
    if (mapping.GetPoints() == 0)
        return;
    // A negative point count means one sample per frame, so resample uses step 1 and gives the
    // rows back unchanged.
    const int points = mapping.GetPoints() < 0 ? frames : mapping.GetPoints();
    const int side = sideIndex + 1;
    // For example, a mapping named Angle with dimensions 1 and 2 becomes "!" plus the side prefix
    // plus "Angle-1-2".
    std::string title = "!" + std::string(kSides[sideIndex].prefix) + mapping.GetGcdName();
    for (int i = 0; i < mapping.GetDimCount(); ++i)
        title += platform::formatv("-%d", mapping.GetDim(i) % 256);
    m_progress.SetStatus(platform::formatv("Processing Variable %s", mapping.GetGcdName()));

    bool isData = false;
    // The mapping's own problems are checked first. classify runs only for a sound mapping, so
    // isData stays false whenever an error comes from mappingProblem.
    std::string error = mappingProblem(mapping, points);
    if (!error.empty())
        error = platform::formatv("ERROR : %s, not writing variable %s", error, title);
    else
        error = classify(xls, mapping, side, title, isData);
    if (error.empty()) {
        auto section = std::make_unique<CGcdData>();
        section->m_strName = title;
        section->m_bNumeric = 1;
        // A header section always has exactly one line, whatever the point count.
        if (isData)
            section->m_arLines = dataLines(xls, mapping, side, start, frames, points);
        else
            section->m_arLines.push_back(headerLine(xls, mapping, side, pair));
        gcd.AddSection(std::move(section));
    } else {
        m_log.AddLogLine(error);
    }
    // Every mapping that reaches this point steps once, whether it was written or only logged,
    // which keeps the count that ConvertToGcd set.
    m_progress.StepIt();
}

void CGcdConversion::WriteTemporalParameters(CGcd &gcd, const CSKXls &xls, int pair, int sideIndex,
                                             int start, int end)
{
    const int side = sideIndex + 1;
    // sideIndex 0 gives side 1 and opposite 2, and sideIndex 1 gives side 2 and opposite 1. A
    // negative FindEvent result means no such event lies in the cycle.
    const int opposite = 2 - sideIndex;
    const int oppositeToeOff = xls.FindEvent(start, end, 2, opposite);
    const int oppositeHeel = xls.FindEvent(start, end, 1, opposite);
    const int toeOff = xls.FindEvent(start, end, 2, side);
    // convertCycle calls this only when end > start, so length is positive on that path.
    const double length = static_cast<double>(end) - start;
    const std::string prefix = "!" + std::string(kSides[sideIndex].prefix);
    auto add = [&](const char *name, double value) {
        gcd.AddSingleValue(prefix + name, true, fixed3(value));
    };

    const std::string cadenceRow = std::string(1, kSides[sideIndex].letter) + "_CADENCE";
    // The cadence row, "L_CADENCE" or "R_CADENCE", is looked up by name alone. A blank cell writes
    // nothing and logs nothing.
    if (const CSKHeader *cadence = xls.GetHeaderRow(xls.FindHeaderRow(cadenceRow))) {
        const std::string text = cadence->GetValue(pair);
        if (!text.empty()) {
            const double value = DecimalAtof(text);
            if (value == 0.0)
                m_log.AddLogLine(platform::formatv(
                    "ERROR : Cadence %s is 0, not writing variable %sStrideTime", text, prefix));
            else
                add("StrideTime", 1.0 / value);
        }
    }
    if (oppositeToeOff >= 0)
        add("OppositeFootOff", CyclePercent(start, end, oppositeToeOff));
    if (oppositeHeel >= 0)
        add("OppositeFootContact", CyclePercent(start, end, oppositeHeel));
    if (toeOff >= 0)
        add("FootOff", CyclePercent(start, end, toeOff));
    // Each early return needs the events used below it, so the order of these writes cannot be
    // rearranged freely. With start 0, end 100 and opposite heel 50, StepTime is 50.000.
    if (oppositeHeel < 0)
        return;
    add("StepTime", (static_cast<double>(end) - oppositeHeel) * 100.0 / length);
    if (oppositeToeOff < 0 || toeOff < 0)
        return;
    // For example, take start 0, end 100, opposite toe-off 10, opposite heel 50 and own toe-off
    // 60. Single support is (40 + 40) * 100 / 100 = 80, and double support is (10 + 10) = 20.
    add("SingleSupport", (std::abs(static_cast<double>(oppositeToeOff) - oppositeHeel) +
                          std::abs(static_cast<double>(end) - toeOff)) *
                             100.0 / length);
    add("DoubleSupport", (std::abs(static_cast<double>(toeOff) - oppositeHeel) +
                          std::abs(static_cast<double>(oppositeToeOff) - start)) *
                             100.0 / length);
}

} // namespace strideko
