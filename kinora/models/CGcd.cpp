// Reading a DST/GCD file into sections: header test, text and numeric sections, progress.
#include "kinora/models/CGcd.h"

#include "platform/base/Message.h"
#include "platform/base/Progress.h"

namespace kinora {

// Progress with Cancel; Cancel is polled before each section and after value lines 1501,
// 3001, 4501, ... of a numeric section. The views show a numeric section's values only: its
// value lines are not kept beside them.
CGcd::CGcd(platform::MessageSink &messages, platform::ProgressSink &progress)
    : GcdColumnsFile(messages, progress, common::GcdReadStyle{}, {},
                     common::GcdBodyKeep{.lines = false, .values = true})
{}

CGcd::CGcd() : CGcd(platform::silentMessages(), platform::silentProgress()) {}

CGcd::~CGcd()
{
    Close();
}

} // namespace kinora
