// Path parts split at the last "/" and at the last "." of the file name.
#include "common/PathParts.h"

namespace common {

namespace {

struct Parts
{
    std::string_view dir;
    std::string_view name;
    std::string_view ext;
};

Parts split(std::string_view path)
{
    Parts parts;
    const std::size_t slash = path.rfind('/');
    // Without a "/" the file starts at 0 and the folder is empty; "/data/walk01.c3d" has its slash
    // at 5, giving dir "/data/" and file "walk01.c3d".
    const std::size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.dir = path.substr(0, fileStart);
    const std::string_view file = path.substr(fileStart);
    const std::size_t dot = file.rfind('.');
    // rfind takes the last dot, so "a.b.c" splits into "a.b" and ".c"; a dot at 0 (".profile",
    // ".") and ".." (whose last dot is at 1) keep the whole file as name with no extension.
    if (dot == std::string_view::npos || dot == 0 || file == "..") {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot);
    }
    return parts;
}

} // namespace

// Each accessor runs the whole split and copies out one part.
std::string SplitPathName(std::string_view path)
{
    return std::string(split(path).name);
}

std::string SplitPathExt(std::string_view path)
{
    return std::string(split(path).ext);
}

std::string SplitPathDrive(std::string_view)
{
    return {};
}

std::string SplitPathDir(std::string_view path)
{
    return std::string(split(path).dir);
}

} // namespace common
