// One DST/GCD file as the viewer reads it: the header line and its sections in file order,
// read with progress and Cancel, failures told through the message sink.
#pragma once

#include "common/GcdDocument.h"
#include "common/GcdFileState.h"
#include "kinora/models/CGcdData.h"

#include <string>
#include <string_view>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace kinora {

class CGcd final : public common::GcdFileState<CGcdData>, public common::GcdDocument<CGcd, CGcdData>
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
};

} // namespace kinora
