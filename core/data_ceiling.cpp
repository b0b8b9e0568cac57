// RLIMIT_DATA through prlimit, and VmData read from /proc/self/status with
// plain system calls, so that a forked child may read its own.
#include "core/data_ceiling.h"

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zentrope {

// Soft and hard limits are both set to `bytes`. Without the privilege to raise a hard limit, the
// process cannot lift the ceiling again. A non-positive size never reaches the system.
std::optional<long long> holdDataTo(pid_t pid, long long bytes)
{
    if (!dataCeilingsHold || bytes <= 0)
        return std::nullopt;
    const rlimit ceiling{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (prlimit(pid, RLIMIT_DATA, &ceiling, nullptr) != 0)
        return std::nullopt;
    return bytes;
}

std::optional<long long> dataInUse()
{
    // The file is read with plain system calls into a stack buffer, so nothing is allocated. The
    // read loop keeps one byte free for the terminator and stops at end of file or a full buffer.
    const int status = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return std::nullopt;
    char text[8192];
    std::size_t size = 0;
    for (ssize_t count; size < sizeof text - 1 && (count = read(status, text + size, sizeof text - 1 - size)) > 0;)
        size += static_cast<std::size_t>(count);
    close(status);
    text[size] = '\0';
    // The leading newline anchors the match to a line start, so the text cannot be found inside
    // another field.
    const char* field = std::strstr(text, "\nVmData:");
    if (!field)
        return std::nullopt;
    long long kilobytes = 0;
    bool digits = false;
    // Only the digits on that line are collected and spaces and the unit are skipped: "VmData:
    // 2048 kB" gives 2048, so 2,097,152 bytes.
    for (const char* character = field + std::strlen("\nVmData:"); *character && *character != '\n'; ++character) {
        if (*character >= '0' && *character <= '9') {
            kilobytes = kilobytes * 10 + (*character - '0');
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    return kilobytes * 1024;
}

} // namespace zentrope
