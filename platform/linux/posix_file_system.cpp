// The file system on this machine.
#include "platform/linux/posix_file_system.h"

#include "core/replacing_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope {

namespace {

// Returns the last path component and ignores trailing slashes, so "/a/bc//" gives end 4 and start
// 2, hence substr(3, 2) = "bc"; a name without any slash is returned whole, and an empty path or
// one made only of slashes gives an empty string.
std::string baseName(const std::string& path)
{
    auto end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return {};
    auto start = path.rfind('/', end);
    return path.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Exactly one permission class is checked: the owner bit when the effective user owns the file,
// else the group bit when the effective group or any supplementary group matches, else the bit for
// others.
bool userMayWrite(const struct stat& info)
{
    // The class of the user decides: owner, then group, then everyone else.
    if (info.st_uid == geteuid())
        return info.st_mode & S_IWUSR;
    if (info.st_gid == getegid())
        return info.st_mode & S_IWGRP;
    // Called with zero, getgroups only reports how many supplementary groups there are; the second
    // call fills the array, and its return value bounds the loop, so a result of -1 skips the
    // loop.
    int count = getgroups(0, nullptr);
    if (count > 0) {
        auto groups = std::make_unique<gid_t[]>(static_cast<std::size_t>(count));
        count = getgroups(count, groups.get());
        for (int i = 0; i < count; ++i) {
            if (groups[i] == info.st_gid)
                return info.st_mode & S_IWGRP;
        }
    }
    return info.st_mode & S_IWOTH;
}

// Maps the errno of a failed listing or stat to the error's kind: EACCES and EPERM become
// permission denied, ENOENT and ENOTDIR become path not found, and anything else is a plain
// failure; the message always carries strerror's text.
Error listingError(const std::string& folder, int error)
{
    auto description = "The folder \"" + folder + "\" cannot be listed: " + std::strerror(error) + ".";
    if (error == EACCES || error == EPERM)
        return Error::permissionDenied(description);
    if (error == ENOENT || error == ENOTDIR)
        return Error::pathNotFound(description);
    return failure(description);
}

// d_type is trusted only when it gives a definite non-link type; for a symbolic link or
// DT_UNKNOWN, stat follows the link, so a link to a folder counts as a folder and a broken link
// does not.
bool isDirectoryEntry(const std::string& folder, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info { };
    return stat((folder + "/" + entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// Returns 0 after visiting every entry except "." and "..", or opendir's errno; an empty folder
// name lists the current directory, and the deleter closes the stream on every way out of the
// function.
template <typename Visit> int forEachEntry(const std::string& folder, Visit visit)
{
    std::unique_ptr<DIR, DirectoryCloser> directory(opendir(folder.empty() ? "." : folder.c_str()));
    if (!directory)
        return errno;
    while (auto* entry = readdir(directory.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        visit(*entry);
    }
    return 0;
}

// Trace "abXcd" against "a*cd": 'a' matches, '*' saves its place with the name at 'b', 'c' fails
// against 'b' and then 'X', each time retrying one name character later, then "cd" matches and
// both strings end, so the result is true; letters compare through tolower on unsigned char.
bool matchFrom(const char* name, const char* pattern)
{
    // Iterative wildcard match with one backtracking point for the last '*'.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = pattern++;
            starName = name;
        } else if (*pattern == '?'
                   || std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern + 1;
            name = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over after the name ends match the empty rest, so "ab" matches "ab**".
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

} // namespace

// "*.*" is special-cased because matchFrom would require a dot, so names without one, such as
// "README", would otherwise not match.
bool matchesWildcard(const std::string& name, const std::string& pattern)
{
    if (pattern == "*.*")
        return true;
    return matchFrom(name.c_str(), pattern.c_str());
}

// stat follows links, so a broken link or a path the process cannot search yields false.
bool PosixFileSystem::modificationTimeReadable(const std::string& path)
{
    struct stat info { };
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// lstat comes first so a link is seen as a link; its target then decides the type bits: a folder
// gives DirectoryAttribute, a regular file ArchiveAttribute, and a FIFO, device or socket
// SystemAttribute. An empty path is reported as ENOENT with PathNotFound, without any call.
Result<std::uint32_t> PosixFileSystem::attributes(const std::string& path)
{
    struct stat link { };
    if (path.empty() || lstat(path.c_str(), &link) != 0)
        return failure("The attributes of \"" + path + "\" cannot be read: " + std::strerror(path.empty() ? ENOENT : errno) + ".",
                       errno == ENOENT || path.empty() ? PathNotFound : 0);
    std::uint32_t attributes = 0;
    struct stat target = link;
    if (S_ISLNK(link.st_mode)) {
        attributes |= ReparsePointAttribute;
        // When the target cannot be stat'ed (a broken link), the link's own data stays, so none of
        // the type bits below is set.
        if (stat(path.c_str(), &target) != 0)
            target = link;
    }
    if (S_ISDIR(target.st_mode))
        attributes |= DirectoryAttribute;
    else if (S_ISREG(target.st_mode))
        attributes |= ArchiveAttribute;
    else if (!S_ISLNK(target.st_mode))
        attributes |= SystemAttribute;
    // A leading dot marks a hidden name, for example "/home/u/.config/" gives ".config"; "." and
    // ".." stay unmarked.
    if (auto name = baseName(path); !name.empty() && name.front() == '.' && name != "." && name != "..")
        attributes |= HiddenAttribute;
    if (!userMayWrite(target))
        attributes |= ReadOnlyAttribute;
    return attributes;
}

// True for "/" and also for "///"; an empty path is not a root.
bool PosixFileSystem::isRootFolder(const std::string& path)
{
    return !path.empty() && path.find_first_not_of('/') == std::string::npos;
}

// Device and inode identify a folder however its path is spelled, so two paths that reach the same
// folder through a link give equal identities.
Result<FolderIdentity> PosixFileSystem::folderIdentity(const std::string& path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        return listingError(path, errno);
    return FolderIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Names come in the order readdir returns them; a listing failure becomes an error through
// listingError.
Result<std::vector<std::string>> PosixFileSystem::subfolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    int error = forEachEntry(folder, [&](const dirent& entry) {
        if (isDirectoryEntry(folder, entry))
            names.emplace_back(entry.d_name);
    });
    if (error != 0)
        return listingError(folder, error);
    return names;
}

// A failed listing gives an empty vector, the same as no matches; the pattern is tested first, so
// stat runs only for matching names with unclear types.
std::vector<std::string> PosixFileSystem::fileNames(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    (void)forEachEntry(folder, [&](const dirent& entry) {
        if (matchesWildcard(entry.d_name, pattern) && !isDirectoryEntry(folder, entry))
            names.emplace_back(entry.d_name);
    });
    return names;
}

// Anything that is not a folder counts, links being followed, so a broken link gives false.
bool PosixFileSystem::isExistingFile(const std::string& path)
{
    struct stat info { };
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void PosixFileSystem::removeLeftTemporaries(const std::string& folder)
{
    // Whatever was written before this moment and is held by no writer is a
    // dead writer's leftover.
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The cut-off is wall-clock time, the clock that file modification times are kept in.
    removeStaleReplacementTemporaries(folder, now);
}

} // namespace zentrope
