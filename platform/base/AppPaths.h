// Where the programs find the files shipped with them (beside the executable in a build folder,
// <prefix>/share/kvq/<Program>/ when installed in <prefix>/bin) and where they write theirs
// ($XDG_CONFIG_HOME/KVQ/<Program>/, since a program folder is not writable).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable, with a trailing "/".
std::string programFolder();
// A file shipped with the program: the one beside the executable when it is there (a build
// folder), else <executable's folder>/../share/kvq/<program>/<fileName> (an installation, found
// relative to the executable so that the whole prefix can be moved). The path may not exist.
std::string shippedFile(std::string_view program, std::string_view fileName);
// $XDG_CONFIG_HOME/KVQ/<program>/ (created when missing), with a trailing "/".
std::string userDataFolder(std::string_view program);
// The path to read a kept file from: the user's copy when there is one, else the shipped one
// (shippedFile, which may not exist either).
std::string keptFileForReading(std::string_view program, std::string_view fileName);
// The path to write a kept file to (in the user's folder).
std::string keptFileForWriting(std::string_view program, std::string_view fileName);

} // namespace platform
