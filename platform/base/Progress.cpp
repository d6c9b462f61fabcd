// The silent progress sink.
#include "platform/base/Progress.h"

namespace platform {

namespace {

// A progress sink whose every call does nothing and whose cancel poll always answers false, handed
// out by silentProgress() as one function-local static shared by all callers.
class SilentProgressSink final : public ProgressSink
{
public:
    void beginProgress(int, int, int, bool, std::string_view) override {}
    void setProgressRange(int, int) override {}
    void setProgressPos(int) override {}
    void stepProgress() override {}
    void setProgressText(std::string_view) override {}
    bool isProgressCancelled() override { return false; }
    void endProgress() override {}
};

} // namespace

ProgressSink &silentProgress()
{
    static SilentProgressSink sink;
    return sink;
}

} // namespace platform
