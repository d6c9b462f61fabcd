// The files Strideko keeps.
#include "strideko/StridekoFiles.h"

#include "platform/base/AppPaths.h"

#include <filesystem>

namespace strideko {

std::string DefaultMappingReadPath()
{
    std::string path = platform::keptFileForReading(kProgramName, kMappingFileName);
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

std::string DefaultMappingWritePath()
{
    return platform::keptFileForWriting(kProgramName, kMappingFileName);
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
