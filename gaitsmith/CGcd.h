// One DST/GCD file as Gaitsmith reads it to list, check, export and average its variables, and
// writes it back section by section, line for line.
#pragma once

#include "common/GcdLineScanner.h"
#include "gaitsmith/CGcdData.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace gaitsmith {

class CGcd
{
public:
    explicit CGcd(platform::MessageSink &messages, platform::ProgressSink &progress);
    CGcd();
    CGcd(const CGcd &) = delete;
    CGcd &operator=(const CGcd &) = delete;
    ~CGcd();

    // Reads m_strFileName whole; on FALSE the object holds no sections.
    bool Open();
    // The same from bytes already in memory (m_strFileName only names the file).
    bool Open(std::string bytes);
    void Close();
    // Some section's title line equals title, compared without regard to case.
    bool FindSection(std::string_view title) const;
    // Writes the header line and every section as held; the file that was at path is replaced
    // only once all of it was written. On success m_strFileName becomes path.
    bool Save(const std::string &path);

    static int SplitString(std::string_view text, std::vector<std::string> &pieces,
                           std::string_view delimiters);

    bool m_bQuiet = true; // reading shows no progress
    std::filesystem::file_time_type m_timeModified{};
    std::string m_strFileName;
    bool m_bFileOpen = false;
    std::vector<std::unique_ptr<CGcdData>> m_arSections;
    std::string m_strHeader;
    bool m_bHasAverage = false;
    bool m_bGcd = false;
    bool m_bCancelled = false;

private:
    // The open file: its bytes, read once, and the line walk over them.
    struct TextFile
    {
        std::string bytes;
        std::optional<common::GcdLineScanner> lines;
        void rewind() { lines.emplace(bytes); }
    };

    bool readSections();
    bool readSection(std::string &title);
    bool readNumericBody(CGcdData &section);
    void setProgressPos();
    void showMessage(std::string_view text);

    platform::MessageSink *m_messages;
    platform::ProgressSink *m_progress;
    TextFile m_file;
    // Positions go to the progress bar divided by 2^m_progressShift, so files past 2 GB fit
    // its int range.
    int m_progressShift = 0;
    // Why the read stopped, when a section could not be read.
    std::string m_strFailure;
};

} // namespace gaitsmith
