// Texts the programs hold as bytes (names and lines read from files) are shown decoded as
// Windows-1252 and encoded back the same way; every byte keeps its meaning both ways.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString FromWindows1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string ToWindows1252(const QString &text);
// Messages that may hold file paths (UTF-8 on Linux) as well as bytes from files: UTF-8 when
// the bytes are valid UTF-8, otherwise Windows-1252.
QString FromMessageBytes(std::string_view bytes);

} // namespace platform
