// The files Strideko keeps: shipped defaults are read from beside the program (unless the user
// has a copy of their own), and what the program writes goes to $XDG_CONFIG_HOME/KVQ/Strideko/.
#pragma once

#include <string>
#include <string_view>

namespace strideko {

inline constexpr std::string_view kProgramName = "Strideko";
inline constexpr std::string_view kMappingFileName = "xls2gcd.ini";
inline constexpr std::string_view kKnownNamesFileName = "xlsvars.txt";
inline constexpr std::string_view kLogFileName = "log.txt";

// The default mapping file to read: the user's own in the settings folder ($XDG_CONFIG_HOME/KVQ/),
// else the one shipped beside the program; empty when neither exists.
std::string DefaultMappingReadPath();
// The user's own mapping file in the settings folder, where a set without a file of its own and
// changes to the shipped file are saved (the folder is made at the first save).
std::string DefaultMappingWritePath();
// The known-variable list to read (user's copy, else the shipped one; may not exist).
std::string KnownNamesReadPath();
std::string KnownNamesWritePath();
std::string LogFilePath();

} // namespace strideko
