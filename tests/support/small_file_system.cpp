// A small tmpfs of the test's own.
#include "tests/support/small_file_system.h"

#include "tests/support/test_environment.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zentrope::test_support {

// The folder is made before mounting; a failed mount is kept in m_failure rather than thrown, so
// callers check mounted() and skip with failure().
SmallFileSystem::SmallFileSystem(const std::string& size) : m_folder(makeTemporaryFolder("small-disk"))
{
    const std::string options = "size=" + size + ",mode=0755";
    // For "200k" the options are "size=200k,mode=0755".
    if (::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
        m_mounted = true;
    else
        m_failure = "a " + size + " tmpfs cannot be mounted here (" + std::strerror(errno) + "; it needs root)";
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

bool SmallFileSystem::makeReadOnly()
{
    if (!m_mounted)
        return false;
    if (::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
        return true;
    // Only reached when mounted; the remount's reason replaces any earlier m_failure.
    m_failure = std::string("the tmpfs cannot be mounted again read-only (") + std::strerror(errno) + ")";
    return false;
}

void SmallFileSystem::fill() const
{
    const int filler = ::open((m_folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (filler < 0)
        return;
    const std::string block(4096, '#');
    // Whole blocks are written until a write returns 0 or an error, then single bytes fill what
    // was left below one block.
    while (::write(filler, block.data(), block.size()) > 0) { }
    // The last partial block.
    while (::write(filler, block.data(), 1) > 0) { }
    ::close(filler);
}

} // namespace zentrope::test_support
