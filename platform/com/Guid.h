// Identifiers as registry text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include "platform/com/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

std::string guidToString(const GUID &guid);
// Accepts the braced form (and the bare form); hex digits in either case.
std::optional<GUID> guidFromString(std::string_view text);

} // namespace platform::com
