// Folders of the running program and of the user's copies of its kept files.
#include "platform/base/AppPaths.h"

#include "platform/base/Registry.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace platform {

std::string programFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A result that fills the whole buffer may be a cut-off path, so it is treated like a failure
    // and the current folder "./" is used instead.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return "./";
    buffer.resize(static_cast<std::size_t>(n));
    const std::size_t slash = buffer.rfind('/');
    // The path is kept up to and including its last slash, so "/opt/kvq/bin/Kinora" gives
    // "/opt/kvq/bin/".
    return slash == std::string::npos ? std::string("./") : buffer.substr(0, slash + 1);
}

std::string shippedFile(std::string_view program, std::string_view fileName)
{
    const std::string folder = programFolder();
    const std::string beside = folder + std::string(fileName);
    std::error_code ec;
    // The error_code form makes a missing or unreadable file count as absent instead of throwing.
    if (std::filesystem::is_regular_file(beside, ec))
        return beside;
    // The prefix is the parent of the executable's folder, by name.
    const std::filesystem::path installed =
        (std::filesystem::path(folder) / ".." / "share" / "kvq" / program / fileName)
            .lexically_normal();
    // For example, folder "/opt/kvq/bin/" and program "Seekwell" give
    // "/opt/kvq/share/kvq/Seekwell/<fileName>".
    return installed.string();
}

std::string userDataFolder(std::string_view program)
{
    const std::string folder = Registry::hiveFolder(Hive::CurrentUser) + std::string(program) + "/";
    std::error_code ec;
    // A failure to create the folder is ignored here and the path is returned anyway, so it shows
    // up only when a file is written.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string keptFileForReading(std::string_view program, std::string_view fileName)
{
    const std::string user = Registry::hiveFolder(Hive::CurrentUser) + std::string(program) + "/" +
                             std::string(fileName);
    std::error_code ec;
    if (std::filesystem::is_regular_file(user, ec))
        return user;
    return shippedFile(program, fileName);
}

std::string keptFileForWriting(std::string_view program, std::string_view fileName)
{
    return userDataFolder(program) + std::string(fileName);
}

} // namespace platform
