// The framework's own texts: status-bar prompts and tooltips of the standard commands
// ("prompt\ntooltip"), the idle text, the indicators and the framework's messages.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QString>

#include <map>

namespace platform {

const std::map<UINT, QString> &AfxFrameworkStrings();

// The part of a "prompt\ntooltip" string before the first "\n" (index 0) or after it (1).
QString AfxExtractSubString(const QString &text, int index);

} // namespace platform
