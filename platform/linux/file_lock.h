// Exclusive locks on small per-user files, shared by every process of the
// user (flock). A lock is never waited for without end: a holder that does
// not let go (a program stopped with Ctrl-Z while it holds one) costs the
// waiter its deadline and a message naming the lock and its holder, instead
// of stalling every later program without a word.
#pragma once

#include "core/result.h"

#include <chrono>
#include <string>

namespace zentrope {

class ExclusiveFileLock {
public:
    /// Opens (creating it, mode 0600) the lock file at `path` and waits at
    /// most `deadline` for its exclusive lock. Fails with "<name> "<path>"
    /// is held by process <pid> and was not released within <n> seconds",
    /// followed by `deadlineOrigin` (say, " (setting X)"); the process is
    /// named where the system tells it.
    static Result<ExclusiveFileLock> take(const std::string& path, std::chrono::milliseconds deadline, const std::string& name,
                                          const std::string& deadlineOrigin = "");

    ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock& operator=(ExclusiveFileLock&&) = delete;
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ~ExclusiveFileLock();

private:
    explicit ExclusiveFileLock(int descriptor) : m_descriptor(descriptor) { }
    int m_descriptor;
};

} // namespace zentrope
