// One DST/GCD file as the editor holds it: the header line and its sections in file order, read
// with progress and Cancel, changed section by section and saved back whole.
#pragma once

#include "common/GcdLineScanner.h"
#include "stavlo/CGcdData.h"

#include <cstdint>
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

namespace stavlo {

class CGcd
{
public:
    explicit CGcd(platform::MessageSink &messages, platform::ProgressSink &progress);
    CGcd();
    CGcd(const CGcd &) = delete;
    CGcd &operator=(const CGcd &) = delete;
    ~CGcd();

    // Reads m_strFileName whole.
    bool Open();
    // The same from bytes already in memory (m_strFileName only names the file).
    bool Open(std::string bytes);
    void Close();
    bool CheckHeader();
    void ReadSections();
    // One section each; title holds the title line, and on return the line that ended the
    // section (empty at the end of the file). FALSE at the end of the file, when the user
    // cancelled, or when the section cannot be read.
    bool ReadTextSection(std::string &title);
    bool ReadNumericSection(std::string &title);

    // Writes the whole file to path, replacing it only once every byte is written; on success
    // m_strFileName becomes path. On failure the file that was there is left as it was.
    bool Save(const std::string &path);
    // FALSE when index is not below the number of sections.
    bool RemoveSection(unsigned index);

    static int SplitString(std::string_view text, std::vector<std::string> &pieces,
                           std::string_view delimiters);
    static void SplitAverageCount(std::string &namePart, std::uint8_t &count);
    static std::string RemoveBlanksBeforeDash(std::string_view text);

    std::filesystem::file_time_type m_timeModified{};
    std::string m_strFileName;
    bool m_bFileOpen = false;
    std::vector<std::unique_ptr<CGcdData>> m_arSections;
    std::string m_strHeader;
    bool m_bHasAverage = false;
    std::uint8_t m_bGcd = 0;
    bool m_bCancelled = false;

private:
    // The open file: its bytes, read once, and the line walk over them.
    struct TextFile
    {
        std::string bytes;
        std::optional<common::GcdLineScanner> lines;
        void rewind() { lines.emplace(bytes); }
    };

    bool readOpenFile();
    void setProgressPos();
    std::unique_ptr<CGcdData> newSection(const std::string &title, bool text);
    bool writeSections(const std::string &path);
    void showMessage(std::string_view text);

    platform::MessageSink *m_messages;
    platform::ProgressSink *m_progress;
    TextFile m_file;
    // Positions go to the progress bar divided by 2^m_progressShift, so files past 2 GB fit
    // its int range.
    int m_progressShift = 0;
    // Why the read stopped, when a section could not be read (shown after the progress ends).
    std::string m_strFailure;
};

} // namespace stavlo
