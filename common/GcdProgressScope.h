// Ends a progress display on every way out of a read or a save that began one, a failed
// allocation's too.
#pragma once

#include "platform/base/Progress.h"

namespace common {

class GcdProgressScope
{
public:
    GcdProgressScope(platform::ProgressSink &progress, bool shown)
        : m_progress(progress), m_shown(shown)
    {}
    ~GcdProgressScope()
    {
        if (m_shown)
            m_progress.endProgress();
    }
    GcdProgressScope(const GcdProgressScope &) = delete;
    GcdProgressScope &operator=(const GcdProgressScope &) = delete;

private:
    platform::ProgressSink &m_progress;
    bool m_shown;
};

} // namespace common
