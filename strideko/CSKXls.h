// One spreadsheet export of the gait-analysis package (".xls", tab-separated text): the version
// line, header rows, channel names, one row per sample frame; plus the heel-strike and toe-off
// events and the gait cycles found in it.
#pragma once

#include "strideko/CSKCycles.h"
#include "strideko/CSKData.h"
#include "strideko/CSKHeader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
}

namespace strideko {

class CSKXls
{
public:
    // Receives every column name as it is read (the application's known-variable list).
    using NameSink = std::function<void(const std::string &)>;

    // Files above this size are refused before anything is read.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;
    // Sample cells (all channels) a file may make us hold: the larger of this and four per
    // byte of the file, so that ragged rows cannot turn a small file into a huge allocation.
    static constexpr std::uint64_t kMinCellLimit = std::uint64_t(1) << 24;

    void SetNameSink(NameSink sink) { m_nameSink = std::move(sink); }

    // Closes what was loaded, reads the file at path; false with GetError() set on failure.
    bool Open(const std::string &path);
    // Reads a file already in memory (what Open does after loading the bytes).
    bool Read(std::string_view bytes);
    void Close();

    // Splits at tabs into GetFields(); the text after the last tab counts only when not empty.
    int SplitLine(std::string_view line);
    static bool IsNumber(std::string_view text);

    int FindColumn(std::string_view name, int side) const;
    int FindHeaderRow(std::string_view name) const;
    int FindHeaderRowBySide(std::string_view name, int side) const;
    int FindEvent(int from, int to, int type, int side) const;

    void BuildEvents();
    void BuildCycles();

    // Writes the model back in its tab-separated form to target, after copying the file read
    // (and an existing other target) to the first free "<path>.old.<n>". Failures are shown
    // on messages and give false; a failed save leaves its files as they were and removes the
    // backups it made.
    bool Write(const std::string &target, platform::MessageSink &messages) const;
    // The tab-separated text Write saves (lines end in CR LF).
    std::string BuildText() const;
    // "<path>.old.<n>" for the first n from 1 that names no file.
    static std::string BackupName(const std::string &path);
    void SetVersion(float version);
    // Switches between the type 2 and type 3 forms: negates Trunk_Lat_Tilt and
    // Pelvis_Lat_Tilt and changes the version. Returns true when something changed.
    bool ConvertType(platform::MessageSink &messages);
    // The text and enabled state of the Convert Type menu item for a version.
    static bool ConvertTypeEnabled(float version);
    static std::string ConvertTypeText(float version, const std::string &currentText);

    const CSKData *GetColumn(int index) const;
    CSKData *GetColumn(int index);
    const CSKHeader *GetHeaderRow(int index) const;
    const std::vector<CSKCycles> &GetCycles(int sideIndex) const
    {
        return m_arCycles[sideIndex & 1];
    }
    std::vector<CSKCycles> &GetCycles(int sideIndex) { return m_arCycles[sideIndex & 1]; }
    const std::string &GetPathName() const { return m_strPathName; }
    const std::string &GetError() const { return m_strError; }
    // The sample frames read (a row of every column).
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return static_cast<int>(m_arColumns.size()); }
    int GetHeaderRows() const { return static_cast<int>(m_arHeaderRows.size()); }
    float GetVersion() const { return m_fVersion; }
    // The version line as read or as SetVersion made it.
    const std::string &GetFirstLine() const { return m_strFirstLine; }
    // The heel-strike and toe-off events BuildEvents found, sorted by frame.
    const std::vector<CSKEvents> &GetEvents() const { return m_arEvents; }
    // The fields of the line SplitLine split last.
    const std::vector<std::string> &GetFields() const { return m_arFields; }
    // Whether the last Open or Read read a file (Close forgets it).
    bool IsLoaded() const { return m_bLoaded; }

private:
    bool readContent(std::string_view bytes, int firstDataLine);
    bool addDataRow(std::string_view line);
    void addColumns(std::string_view line);
    void sortEvents();

    float m_fVersion = 1.0f;
    std::string m_strFirstLine;
    std::vector<std::unique_ptr<CSKData>> m_arColumns;
    std::vector<std::unique_ptr<CSKHeader>> m_arHeaderRows;
    std::vector<CSKCycles> m_arCycles[2]; // 0 left, 1 right
    std::vector<CSKEvents> m_arEvents;    // sorted by frame
    int m_nRows = 0;
    std::vector<std::string> m_arFields;
    bool m_bLoaded = false;
    std::string m_strPathName;
    std::string m_strError;
    NameSink m_nameSink;
    std::uint64_t m_cellLimit = kMinCellLimit;
    std::uint64_t m_cells = 0;
};

} // namespace strideko
