// Where the programs find the files they keep beside themselves (shipped defaults) and where
// they write theirs ($XDG_CONFIG_HOME/KVQ/<Program>/, since a program folder is not writable).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable, with a trailing "/".
std::string programFolder();
// $XDG_CONFIG_HOME/KVQ/<program>/ (created when missing), with a trailing "/".
std::string userDataFolder(std::string_view program);
// The path to read a kept file from: the user's copy when there is one, else the one shipped
// beside the program (which may not exist either).
std::string keptFileForReading(std::string_view program, std::string_view fileName);
// The path to write a kept file to (in the user's folder).
std::string keptFileForWriting(std::string_view program, std::string_view fileName);

} // namespace platform
