// Replacing a file whole through a temporary of our own in its folder.
#include "core/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrope {

namespace {

// With these, every temporary name is 10 + 6 + 5 = 21 bytes. isReplacementTemporaryName checks
// names against the same constants.
constexpr std::string_view temporaryPrefix = ".zentrope-";
constexpr std::string_view temporarySuffix = ".part";
constexpr std::size_t temporaryRandomLength = 6;
constexpr std::string_view temporaryAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryName()
{
    // Each thread seeds its own generator once, so threads share no generator state.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, temporaryAlphabet.size() - 1);
    std::string name(temporaryPrefix);
    for (std::size_t i = 0; i < temporaryRandomLength; ++i)
        name += temporaryAlphabet[pick(generator)];
    name += temporarySuffix;
    return name;
}

// Repeats because a write may take fewer bytes than asked. An interrupted write is retried, and
// any other error returns false with errno left set for the caller's reason.
bool writeAll(int descriptor, std::string_view contents)
{
    while (!contents.empty()) {
        const auto written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Seconds are compared first; nanoseconds decide only when the seconds are equal.
bool modifiedBefore(const struct stat& status, std::timespec moment)
{
    return status.st_mtim.tv_sec < moment.tv_sec || (status.st_mtim.tv_sec == moment.tv_sec && status.st_mtim.tv_nsec < moment.tv_nsec);
}

// A temporary being written, held under an exclusive lock until it has been
// renamed, so that a cleaner never takes a live writer's file for a leftover.
class Temporary {
public:
    // The name is unlinked before the lock is closed, so a cleaner never finds this name unlocked
    // while it still exists. `m_path` is empty after a successful rename, so the target is not
    // removed.
    ~Temporary()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
        if (m_lock >= 0)
            ::close(m_lock);
    }

    // O_EXCL makes a name already taken fail with EEXIST, and up to 100 random names are tried.
    // Any other error returns false with errno set. If the duplicate or the lock fails, `m_path`
    // is already set, so the destructor removes the file.
    bool create(const std::string& folder)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto path = folder + "/" + temporaryName();
            m_descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_descriptor >= 0) {
                m_path = std::move(path);
                // A second descriptor keeps the lock after the first one's checked close.
                m_lock = ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
                return m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    int descriptor() const { return m_descriptor; }

    // `m_descriptor` is cleared before closing, so the destructor never closes it a second time
    // even when this close fails.
    bool close()
    {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return ::close(descriptor) == 0;
    }

    bool renameTo(const std::string& target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        m_path.clear();
        return true;
    }

private:
    std::string m_path;
    int m_descriptor = -1;
    int m_lock = -1;
};

} // namespace

// Checks come before anything is created. Any early return after create lets Temporary's
// destructor remove the partial file, leaving the target untouched.
Status replaceFileWhole(const std::string& path, std::string_view contents)
{
    auto refuse = [&](const std::string& reason) { return failure("\"" + path + "\" cannot be written: " + reason); };
    auto systemReason = [&] { return refuse(std::string(std::strerror(errno)) + "."); };

    const auto folder = folderOf(path);
    struct stat status { };
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return refuse("the folder \"" + folder + "\" does not exist.");
    // With no slash, rfind's npos wraps this to the whole length: "out.pdf" gives 7.
    const auto nameLength = path.size() - path.rfind('/') - 1;
    // pathconf returns -1 both for "no limit" and for an error; only a positive limit is enforced.
    errno = 0;
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName > 0 && nameLength > static_cast<std::size_t>(longestName))
        return refuse("its name is " + std::to_string(nameLength) + " bytes long, more than the " + std::to_string(longestName)
                      + " the file system allows.");
    // `status` now holds the target's status, and the fchmod below reads its mode from it.
    const bool replacing = ::stat(path.c_str(), &status) == 0;
    if (replacing && S_ISDIR(status.st_mode))
        return refuse("a folder of that name exists.");

    Temporary temporary;
    if (!temporary.create(folder))
        return systemReason();
    // Copies the target's permission bits, including set-id and sticky bits. A new file otherwise
    // keeps 0666 less the umask.
    if (replacing && ::fchmod(temporary.descriptor(), status.st_mode & 07777) != 0)
        return systemReason();
    if (!writeAll(temporary.descriptor(), contents))
        return systemReason();
    // Close is checked because some file systems report write errors only here. The lock
    // descriptor keeps the file locked until the rename.
    if (!temporary.close())
        return systemReason();
    // Rename replaces the target in one step within the same folder, so readers see the old file
    // or the new one, never a part.
    if (!temporary.renameTo(path))
        return systemReason();
    return {};
}

// The temporary is unlinked when `temporary` goes out of scope.
Status temporaryCanBeMadeIn(const std::string& folder)
{
    Temporary temporary;
    if (!temporary.create(folder))
        return failure(std::string(std::strerror(errno)) + ".");
    return {};
}

// The name must match the exact 21-byte length, and its six middle bytes must all come from the
// alphabet.
bool isReplacementTemporaryName(std::string_view name)
{
    if (name.size() != temporaryPrefix.size() + temporaryRandomLength + temporarySuffix.size() || !name.starts_with(temporaryPrefix)
        || !name.ends_with(temporarySuffix))
        return false;
    const auto random = name.substr(temporaryPrefix.size(), temporaryRandomLength);
    return random.find_first_not_of(temporaryAlphabet) == std::string_view::npos;
}

// Files modified at or after `startedAt` are left alone, so temporaries from the current run are
// never taken.
int removeStaleReplacementTemporaries(const std::string& folder, std::timespec startedAt)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    const int folderDescriptor = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isReplacementTemporaryName(entry->d_name))
            continue;
        struct stat named { };
        // Links are not followed, and only regular files are considered.
        if (::fstatat(folderDescriptor, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
            || !modifiedBefore(named, startedAt))
            continue;
        // O_NOFOLLOW and O_NONBLOCK keep a name that became a link or a FIFO since the check from
        // being followed or blocking the open.
        const int file = ::openat(folderDescriptor, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat opened { };
        // Unlocked means its writer is gone; the same inode means the name
        // was not meanwhile renamed away and reused.
        if (::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &opened) == 0 && opened.st_ino == named.st_ino
            && opened.st_dev == named.st_dev && ::unlinkat(folderDescriptor, entry->d_name, 0) == 0)
            ++removed;
        ::close(file);
    }
    ::closedir(listing);
    return removed;
}

} // namespace zentrope
