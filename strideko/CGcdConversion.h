// Turning a read spreadsheet into one GCD file per selected gait cycle and side: the cycle's
// temporal parameters, then one section per mapped variable, its curves resampled by cubic
// spline over the cycle.
#pragma once

#include <string>

namespace strideko {

class CGcd;
class CMappingSet;
class CSKXls;
class CStridekoLog;
class ConversionProgress;

// The frame's place in the cycle in percent: 0 at start, 100 at end.
double CyclePercent(int start, int end, int frame);

class CGcdConversion
{
public:
    CGcdConversion(const CMappingSet &mappings, CStridekoLog &log, ConversionProgress &progress)
        : m_mappings(mappings), m_log(log), m_progress(progress)
    {}

    // 1 when the user cancelled, 0 when the run went to its end. The model is not changed.
    int ConvertToGcd(const CSKXls &xls);
    // Adds the temporal-parameter sections of one cycle; pair is the position of the cycle's
    // heel strike among the heel-strike values (where its cadence value stands).
    void WriteTemporalParameters(CGcd &gcd, const CSKXls &xls, int pair, int sideIndex, int start,
                                 int end);
    // "<folder>/<name>_<letter><number>.gcd" beside the spreadsheet.
    static std::string TargetPath(const std::string &xlsPath, char letter, int number);

private:
    // Writes the file of one selected cycle; true when Cancel was pressed meanwhile.
    bool convertCycle(const CSKXls &xls, int sideIndex, int cycleIndex);
    // Settles a save of target that a killed process left part-way, telling the log.
    void logInterruptedSave(const std::string &target);
    void convertMapping(CGcd &gcd, const CSKXls &xls, int mappingIndex, int sideIndex, int pair,
                        int start, int frames);

    const CMappingSet &m_mappings;
    CStridekoLog &m_log;
    ConversionProgress &m_progress;
};

} // namespace strideko
