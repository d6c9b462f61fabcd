// Texts the programs hold as bytes (names and lines read from files) are shown decoded as
// Windows-1252 and encoded back the same way; every byte keeps its meaning both ways.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

QString FromWindows1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string ToWindows1252(const QString &text);
// Messages that may hold file paths (UTF-8 on Linux) as well as bytes from files: UTF-8 when
// the bytes are valid UTF-8, otherwise Windows-1252.
QString FromMessageBytes(std::string_view bytes);

// The search of list and combo boxes among their count item texts (itemText(i) the text of item
// i): from the item after start (from the first where start is -1), wrapping round, the first
// whose text equals text (exact) or begins with it, regardless of case; -1 where none does or
// start is past the end.
int FindItemText(int count, int start, const QString &text, bool exact,
                 const std::function<QString(int)> &itemText);

} // namespace platform
