// Parts of a file path on Linux: folder, file name and extension ("/" separates folders, and
// there is no drive).
#pragma once

#include <string>
#include <string_view>

namespace common {

// The file name without folder and extension: "/data/walk01.c3d" gives "walk01".
std::string SplitPathName(std::string_view path);
// The extension with its dot, from the last "." of the file name: ".c3d"; empty when there is
// none. A name that starts with its only dot (".profile") has no extension, nor have "." and "..".
std::string SplitPathExt(std::string_view path);
// Always empty: Linux paths have no drive.
std::string SplitPathDrive(std::string_view path);
// The folder with its trailing "/": "/data/" (empty for a bare file name).
std::string SplitPathDir(std::string_view path);

} // namespace common
