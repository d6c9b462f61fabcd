// Message boxes with the program's title as caption, also offered to model code as its
// platform::MessageSink.
#pragma once

#include "platform/base/Message.h"

#include <QString>

namespace platform {

class CMessageBoxSink : public platform::MessageSink
{
public:
    platform::MessageAnswer show(std::string_view text, platform::MessageIcon icon,
                                 platform::MessageButtons buttons) override;
    platform::MessageAnswer ShowText(const QString &text, platform::MessageIcon icon,
                                     platform::MessageButtons buttons);
};

} // namespace platform
