// How a long operation reports its progress and polls Cancel: the programs plug in their
// progress dialog, tests plug in a recorder.
#pragma once

#include <string_view>

namespace platform {

class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    // A negative lower or upper means the range is not known: only the text is shown.
    virtual void beginProgress(int lower, int upper, int step, bool showCancel,
                               std::string_view text) = 0;
    virtual void setProgressRange(int lower, int upper) = 0;
    virtual void setProgressPos(int pos) = 0;
    virtual void stepProgress() = 0;
    virtual void setProgressText(std::string_view text) = 0;
    // True when the user pressed Cancel since the last poll; the poll clears the flag.
    virtual bool isProgressCancelled() = 0;
    virtual void endProgress() = 0;
};

// A sink that shows nothing and is never cancelled.
ProgressSink &silentProgress();

} // namespace platform
