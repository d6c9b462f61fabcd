// The silent message sink.
#include "platform/base/Message.h"

namespace platform {

namespace {

class SilentMessageSink final : public MessageSink
{
public:
    MessageAnswer show(std::string_view, MessageIcon, MessageButtons buttons) override
    {
        // Answers with the set's go-ahead button, Yes or Retry, so code that asks before acting
        // proceeds unattended; Ok and OkCancel fall through to Ok.
        switch (buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Yes;
        case MessageButtons::RetryCancel:
            return MessageAnswer::Retry;
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            break;
        }
        return MessageAnswer::Ok;
    }
};

} // namespace

MessageSink &silentMessages()
{
    // Built once on first use and shared: every caller gets this same sink.
    static SilentMessageSink sink;
    return sink;
}

} // namespace platform
