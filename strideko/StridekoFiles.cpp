// The files Strideko keeps.
#include "strideko/StridekoFiles.h"

#include "platform/base/AppPaths.h"
#include "platform/base/Registry.h"

#include <filesystem>

namespace strideko {

// The user's own file is tried before the shipped one, and the first regular file wins. The
// error_code overload turns a failed check into "not there" instead of an exception.
std::string DefaultMappingReadPath()
{
    std::error_code error;
    for (const std::string &path :
         {DefaultMappingWritePath(), platform::shippedFile(kProgramName, kMappingFileName)}) {
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return {};
}

std::string DefaultMappingWritePath()
{
    // The file name is appended directly to the hive folder text, with no separator added.
    return platform::Registry::hiveFolder(platform::Hive::CurrentUser) +
           std::string(kMappingFileName);
}

std::string KnownNamesReadPath()
{
    return platform::keptFileForReading(kProgramName, kKnownNamesFileName);
}

std::string KnownNamesWritePath()
{
    return platform::keptFileForWriting(kProgramName, kKnownNamesFileName);
}

std::string LogFilePath()
{
    return platform::keptFileForWriting(kProgramName, kLogFileName);
}

} // namespace strideko
