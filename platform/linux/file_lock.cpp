// Exclusive locks on per-user files, with a deadline.
#include "platform/linux/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace zentrope {

namespace {

// The process holding a lock on the file open at `descriptor`, as the
// kernel lists it in /proc/locks ("1: FLOCK ADVISORY WRITE 1234 08:01:5678 0
// EOF"; waiters show "->" after the number); 0 when it is not listed.
pid_t lockHolder(int descriptor)
{
    // The device and inode of the open file are what the /proc/locks lines are matched against.
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, file;
        long pid = 0;
        // Lines that do not parse are skipped. So are waiter lines ("->" in the second field),
        // since their fields are shifted.
        if (!(fields >> number >> kind >> advisory >> access >> pid >> file) || kind == "->")
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // The file field is a hexadecimal major:minor device number followed by a decimal inode.
        // All three must match, and the pid must be positive.
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 && inode == status.st_ino
            && major == ::major(status.st_dev) && minor == ::minor(status.st_dev) && pid > 0)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string secondsText(std::chrono::milliseconds duration)
{
    std::ostringstream text;
    // For example, 1500 ms gives "1.5 seconds" and exactly 1000 ms gives "1 second".
    text << duration.count() / 1000.0 << (duration == std::chrono::seconds(1) ? " second" : " seconds");
    return text.str();
}

} // namespace

Result<ExclusiveFileLock> ExclusiveFileLock::take(const std::string& path, std::chrono::milliseconds deadline, const std::string& name,
                                                  const std::string& deadlineOrigin)
{
    // Creates the file if it is missing, readable and writable by the owner only. O_CLOEXEC keeps
    // started programs from inheriting the descriptor, and with it the lock.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return failure(name + " \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    // Polled rather than blocking, so that the wait can end.
    const auto giveUpAt = std::chrono::steady_clock::now() + deadline;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // An interrupted attempt is retried at once, without counting as a wait.
        if (errno == EINTR)
            continue;
        // Any error other than "held elsewhere" fails at once, with the descriptor closed.
        if (errno != EWOULDBLOCK) {
            const std::string reason = std::strerror(errno);
            ::close(descriptor);
            return failure(name + " \"" + path + "\" cannot be taken: " + reason + ".");
        }
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            // The holder is looked up before closing, because lockHolder needs the open
            // descriptor.
            const pid_t holder = lockHolder(descriptor);
            ::close(descriptor);
            const std::string who = holder > 0 ? "process " + std::to_string(holder) : "another process";
            return failure(name + " \"" + path + "\" is held by " + who + " and was not released within " + secondsText(deadline)
                           + deadlineOrigin + ".");
        }
        std::this_thread::sleep_for(pause);
        // The pause doubles from 1 ms (1, 2, 4, 8, 16) and then stays at 25 ms, so a long deadline
        // is polled about every 25 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(25));
    }
    return ExclusiveFileLock(descriptor);
}

// The moved-from lock is left at -1, so only one destructor closes the descriptor.
ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept : m_descriptor(other.m_descriptor)
{
    other.m_descriptor = -1;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    // Closing the descriptor ends the flock lock held on it.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace zentrope
