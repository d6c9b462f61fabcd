// One DST/GCD file as the viewer reads it: the header line and its sections in file order,
// read with progress and Cancel, failures told through the message sink.
#pragma once

#include "common/GcdDocument.h"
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

class CGcd final : private common::GcdDocument<CGcd, CGcdData>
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
    using GcdDocument::CheckHeader;
    using GcdDocument::ReadNumericSection;
    using GcdDocument::ReadSections;
    using GcdDocument::ReadTextSection;
    using GcdDocument::RemoveBlanksBeforeDash;
    using GcdDocument::SplitAverageCount;
    using GcdDocument::SplitString;

    std::filesystem::file_time_type m_timeModified{};
    std::string m_strFileName;
    bool m_bFileOpen = false;
    std::vector<std::unique_ptr<CGcdData>> m_arSections;
    std::string m_strHeader;
    bool m_bHasAverage = false;
    std::uint8_t m_bGcd = 0;
    bool m_bCancelled = false;

private:
    friend class common::GcdDocument<CGcd, CGcdData>;
};

} // namespace kinora
