// Path and file helpers.
#include "shell/paths.h"

#include <chrono>

namespace zentrope {

Result<std::string> GetDesktopFolder(Shell& shell)
{
    auto desktop = TRY(shell.desktopFolder());
    // An empty answer from the shell fails instead of becoming a bare separator.
    if (desktop.empty())
        return Error::invalidArgument("The desktop folder is unknown.");
    // Trailing separators are removed and exactly one is put back, while a lone root keeps its
    // character: with '/', "/home/u//" gives "/home/u/" and "/" stays "/".
    while (desktop.size() > 1 && desktop.back() == FileSystem::separator)
        desktop.pop_back();
    return withTrailingSeparator(desktop);
}

bool FileExists(FileSystem& files, const std::string& path)
{
    // An empty path is false without asking the file system; otherwise a readable modification
    // time counts as existence.
    return !path.empty() && files.modificationTimeReadable(path);
}

bool FolderExists(FileSystem& files, const std::string& path)
{
    if (path.empty())
        return false;
    auto attributes = files.attributes(path);
    // A path whose attributes cannot be read is not a folder.
    return attributes.ok() && (attributes.value() & DirectoryAttribute);
}

std::string FileNameFromPath(const std::string& path)
{
    auto last = path.rfind(FileSystem::separator);
    // A path ending in a separator gives an empty name; a path without any separator is returned
    // whole.
    return last == std::string::npos ? path : path.substr(last + 1);
}

void WaitSeconds(Clock& clock, double seconds)
{
    constexpr double secondsPerDay = 86400;
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        const double now = clock.secondsSinceMidnight();
        // Passing midnight is handled: a start at 86399.5 and a now of 0.3 give 0.3 + 86400 −
        // 86399.5 = 0.8 s elapsed.
        const double elapsed = now >= start ? now - start : now + secondsPerDay - start;
        if (elapsed >= seconds)
            return;
        // Sleeping on the event queue instead of spinning keeps a core free;
        // events are still handled as soon as they come.
        clock.waitForEvents(std::chrono::milliseconds(10));
    }
}

std::string withTrailingSeparator(const std::string& folder)
{
    if (!folder.empty() && folder.back() == FileSystem::separator)
        return folder;
    // An empty folder becomes a lone separator.
    return folder + FileSystem::separator;
}

} // namespace zentrope
