// One section of the mapping file: a GCD variable, its number of samples, its dimensions and
// the spreadsheet channel or header row (with a scale factor) behind each of its columns.
//   [Angles]
//   Points=51            missing: 51; negative: the cycle's frame count; 0: switched off
//   dim1=3               dim1, dim2, ... until one is missing or below 1
//   var1=Angle_X|1.0     product of the dimensions entries: spreadsheet name|factor
#pragma once

#include "platform/base/IniFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace strideko {

class CIniSection;

class CVariableMapping
{
public:
    // Limits of what a mapping can describe: a GCD title keeps each dimension in 8 bits, and a
    // value line of more columns than this, or a curve of more samples, is not a gait variable.
    static constexpr int kMaxDimensionCount = 16;
    static constexpr int kMaxDimension = 255;
    static constexpr int kMaxVariables = 1024;
    static constexpr int kMaxPoints = 100000;

    CVariableMapping();

    // Reads the mapping from its section; more columns than maxVariables are refused like
    // absurd dimensions (the set gives each mapping what is left of its budget).
    void Load(const CIniSection &section, int maxVariables = kMaxVariables);
    void Load(const std::string &section, const platform::IniFile &profile);
    void Load(const std::string &section, const std::string &path);
    void Save(platform::IniFile &profile) const;
    bool Save(const std::string &path) const;

    std::string GetXlsName(int i) const;
    void SetXlsName(int i, const std::string &name);
    float GetFactor(int i) const;
    std::string GetFactorText(int i) const;
    void SetFactor(int i, float value);
    int GetDim(int i) const;
    int GetDimCount() const { return m_nDimCount; }
    int GetVariableCount() const { return m_nVariables; }
    int GetPoints() const { return m_nPoints; }
    void SetPoints(int points);
    const std::string &GetGcdName() const { return m_strGcdName; }
    void SetGcdName(const std::string &name);
    // False (and nothing changed) when a dimension is below 1 or above kMaxDimension, or the
    // columns would exceed kMaxVariables.
    bool SetDimensions(int count, const std::vector<int> &values);
    void CopyFrom(const CVariableMapping &other);

    // Why the section could not be taken as a mapping (dimensions out of range); empty when
    // it could. Such a mapping keeps its entries as read and writes them back unchanged.
    const std::string &GetLoadError() const { return m_strLoadError; }
    // Why the mapping cannot be written to the mapping file without changing on reading back
    // (a name the INI syntax cannot hold); empty when it can.
    std::string CheckNames() const;

    std::string m_strGcdName;
    int m_nPoints = 51;
    int m_nDimCount = 0;
    std::vector<std::uint16_t> m_arDimensions;
    std::vector<std::string> m_arXlsNames;
    std::vector<std::string> m_arFactors;
    int m_nVariables = 1;

private:
    void makeEditable();
    bool inRange(int i) const { return i >= 0 && i < m_nVariables; }

    std::string m_strLoadError;
    std::vector<std::pair<std::string, std::string>> m_arRawEntries;
};

} // namespace strideko
