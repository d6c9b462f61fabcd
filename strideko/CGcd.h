// A GCD file that Strideko builds in memory for one gait cycle and writes once; it never reads
// GCD files.
#pragma once

#include "strideko/CGcdData.h"

#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace strideko {

class CGcd
{
public:
    // The version text written into the header line.
    static constexpr std::string_view kVersionText = "1.100";

    // Stores the target path; a new file is neither read nor opened.
    bool Open(const std::string &path, bool newFile);
    void AddSingleValue(const std::string &title, bool numeric, const std::string &value);
    void AddSection(std::unique_ptr<CGcdData> section);
    // Turns each section's title text into its name and dimensions.
    void PrepareSections();
    // Creates (or truncates) the target; its content replaces the file only when Close
    // succeeds, so a failed write leaves what was there.
    platform::FileError OpenForWrite(bool create);
    bool WriteHeader();
    bool WriteSections();
    // Completes the file (when open) and deletes every section; the first failure of the
    // writing, or None.
    platform::FileError Close();
    // OpenForWrite, WriteHeader, WriteSections and Close in one.
    platform::FileError Write();

    const std::vector<std::unique_ptr<CGcdData>> &GetSections() const { return m_arSections; }

private:
    static constexpr std::size_t kFlushBytes = std::size_t(1) << 16;

    bool writeLine(std::string_view line);
    bool flushLines();

    platform::AtomicFile m_file;
    platform::LineWriter m_lines; // written lines not yet in m_file
    std::string m_strFileName;
    bool m_bFileOpen = false;
    std::vector<std::unique_ptr<CGcdData>> m_arSections;
    bool m_bNewFile = true;
    platform::FileError m_error = platform::FileError::None;
};

} // namespace strideko
