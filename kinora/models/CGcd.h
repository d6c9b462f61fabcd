// One DST/GCD file as the viewer reads it: the header line and its sections in file order,
// read with progress and Cancel, failures told through the message sink.
#pragma once

#include "common/GcdReadDriver.h"
#include "kinora/models/CGcdData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace kinora {

class CGcd final : private common::GcdReadStorage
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
    bool readOpenFile();
    void fillSection(CGcdData &section, const std::string &title, common::GcdTitle &parsed);
    void gcdHeader(std::string_view header) override;
    void gcdTextSection(const std::string &title, common::GcdTitle &parsed,
                        std::vector<std::string> &lines) override;
    void gcdNumericSection(const std::string &title, common::GcdTitle &parsed,
                           common::GcdNumericBody &body, std::size_t valuesPerRow,
                           bool complete) override;

    platform::MessageSink *m_messages;
    // The open file's bytes and the walk over them.
    common::GcdReadDriver m_reader;
};

} // namespace kinora
