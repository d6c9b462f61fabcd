// Message boxes with the program's title as caption, also offered to model code as its
// platform::MessageSink.
#pragma once

#include "platform/ui/AfxIds.h"

#include "platform/base/Message.h"

#include <QString>

namespace platform {

// The icon and the buttons that a message-box style (MB_ICON... | MB_...) asks for, and the
// dialog result (IDOK, IDYES...) that an answer gives back.
MessageIcon MessageIconOfStyle(UINT style);
MessageButtons MessageButtonsOfStyle(UINT style);
int DialogResultOf(MessageAnswer answer);

class CMessageBoxSink : public platform::MessageSink
{
public:
    platform::MessageAnswer show(std::string_view text, platform::MessageIcon icon,
                                 platform::MessageButtons buttons) override;
    platform::MessageAnswer ShowText(const QString &text, platform::MessageIcon icon,
                                     platform::MessageButtons buttons);
};

} // namespace platform
