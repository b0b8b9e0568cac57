// Questions about files and folders asked through the platform.
#include "platform/file_queries.h"

#include "core/paths.h"

namespace zentrope {

Result<std::string> GetDesktopFolder(Shell& shell)
{
    auto desktop = TRY(shell.desktopFolder());
    // An empty desktop path is rejected here, even when the shell call itself succeeded.
    if (desktop.empty())
        return Error::invalidArgument("The desktop folder is unknown.");
    // Strips every trailing separator but keeps a lone one, so "/home/u/Desktop//" becomes
    // "/home/u/Desktop" before one separator is added back.
    while (desktop.size() > 1 && desktop.back() == FileSystem::separator)
        desktop.pop_back();
    return withTrailingSeparator(desktop);
}

bool FileExists(FileSystem& files, const std::string& path)
{
    // An empty path is false without asking the file system.
    return !path.empty() && files.modificationTimeReadable(path);
}

bool FolderExists(FileSystem& files, const std::string& path)
{
    if (path.empty())
        return false;
    auto attributes = files.attributes(path);
    // Any failure to read the attributes counts as not a folder, so this never fails.
    return attributes.ok() && (attributes.value() & DirectoryAttribute);
}

} // namespace zentrope
