// How model code tells the user something or asks a question without opening a window itself:
// the programs plug in message boxes, tests plug in recorders.
#pragma once

#include <string_view>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    // Shows text (bytes as the program holds them) and returns the button the user chose.
    virtual MessageAnswer show(std::string_view text, MessageIcon icon = MessageIcon::Warning,
                               MessageButtons buttons = MessageButtons::Ok) = 0;
};

// A sink that shows nothing and answers Ok (or Yes, or the first button of the set).
MessageSink &silentMessages();

} // namespace platform
