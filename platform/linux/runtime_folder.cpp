// The private runtime folder.
#include "platform/linux/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope {

bool sessionRuntimeFolderExists()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status { };
    // Relative paths are refused. stat follows symbolic links, so a link to a folder counts as
    // existing.
    return runtime && runtime[0] == '/' && stat(runtime, &status) == 0 && S_ISDIR(status.st_mode);
}

static std::string runtimeFolderPath()
{
    // The session's folder is the system's to make: one that is named but
    // missing is not created, the fallback in the user's cache is used.
    if (sessionRuntimeFolderExists())
        return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/kestrelon-automation";
    // The order of choice is the session folder when it exists, else XDG_CACHE_HOME when it is an
    // absolute path, else .cache under HOME.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::string(cache) + "/Kestrelon/runtime";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.cache/Kestrelon/runtime";
}

Result<std::string> privateRuntimeFolder()
{
    return checkedPrivateFolder(runtimeFolderPath());
}

Result<std::string> checkedPrivateFolder(const std::string& path)
{
    auto refuse = [&](const std::string& reason) { return failure("The runtime folder \"" + path + "\" cannot be used: " + reason + "."); };
    std::error_code ignored;
    // Errors are ignored here: if the parents are still missing, mkdir below fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // The umask can only narrow mkdir's mode, never widen it. An existing path (EEXIST) is
    // accepted here and judged by the checks below.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::strerror(errno));

    struct stat status { };
    // lstat rather than stat, so that a symbolic link at the path fails the folder check instead
    // of being followed.
    if (lstat(path.c_str(), &status) != 0)
        return refuse(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return refuse("it is not a folder");
    if (status.st_uid != geteuid())
        return refuse("it belongs to another user");
    // Any group or other bit refuses the folder: 0750 leaves 050 here and fails, while 0700 leaves
    // 0.
    if ((status.st_mode & 077) != 0)
        return refuse("others may enter it (its mode must be 0700)");
    return path;
}

} // namespace zentrope
