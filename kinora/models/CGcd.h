// One DST/GCD file as the viewer reads it: the header line and its sections in file order,
// read with progress and Cancel, failures told through the message sink.
#pragma once

#include "common/GcdColumnsFile.h"
#include "kinora/models/CGcdData.h"

namespace kinora {

class CGcd final : public common::GcdColumnsFile<CGcd, CGcdData>
{
public:
    explicit CGcd(platform::MessageSink &messages, platform::ProgressSink &progress);
    CGcd();
    ~CGcd();
};

} // namespace kinora
