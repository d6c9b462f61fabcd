// Reading a DST/GCD file into the editor's sections: header test, text and numeric sections,
// progress and Cancel; removing a section.
#include "stavlo/CGcd.h"

#include "platform/base/Message.h"
#include "platform/base/Progress.h"

namespace stavlo {

// Progress with Cancel; Cancel is polled before each section and after stored value lines 1501,
// 3001, 4501, ... of a numeric section. The value lines are kept packed: half the memory to
// fault in as they are read, and a save unpacks them at the speed of a copy.
CGcd::CGcd(platform::MessageSink &messages, platform::ProgressSink &progress)
    : GcdColumnsFile(messages, progress, common::GcdReadStyle{}), m_progress(&progress)
{}

CGcd::CGcd() : CGcd(platform::silentMessages(), platform::silentProgress()) {}

CGcd::~CGcd()
{
    Close();
}

bool CGcd::RemoveSection(unsigned index)
{
    if (index >= sections().size())
        return false;
    sections()[index]->FreeData();
    sections().erase(sections().begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

} // namespace stavlo
