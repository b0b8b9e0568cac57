// Decompressing an MTX font in a child process: the child lowers its data
// ceiling, calls libeot and writes its result code, the font's size and the
// font into a pipe, then ends without running the parent's exit handlers;
// the parent reads with a deadline and reaps the child whatever happened.
#include "render/fonts/microtype_express.h"

#include "core/data_ceiling.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// libeot's headers declare C functions without saying so.
extern "C" {
#include <libeot/libeot.h>
}

namespace zentrope::render {
namespace {

using namespace std::chrono;

// The largest font taken from the child; a TrueType font beyond this is no
// font a document embeds.
constexpr std::uint32_t largestFont = 64u << 20;

Error unreadable(const std::string& reason)
{
    return failure("The embedded font cannot be read: " + reason);
}

bool writeAll(int descriptor, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// How a child tells that its allocations failed at its ceiling.
constexpr int memoryExhaustedStatus = 3;

// libeot writes through the null pointer a failed allocation gives it: a
// fault while errno says ENOMEM is the ceiling reached, not damaged data.
void endOnFault(int fault)
{
    if (errno == ENOMEM)
        _exit(memoryExhaustedStatus);
    std::signal(fault, SIG_DFL);
    raise(fault);
}

// The child shares its parent's data (counted against it too): the ceiling
// is what it holds now plus the allowance, never above the one inherited.
void holdChildData(long long allowance)
{
    const std::optional<long long> inUse = dataInUse();
    rlimit inherited{};
    if (!inUse || getrlimit(RLIMIT_DATA, &inherited) != 0)
        return;
    const long long ceiling = *inUse + allowance;
    if (inherited.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(ceiling) >= inherited.rlim_cur)
        return;
    (void)holdDataTo(0, ceiling);
}

// The child's whole life: decompress, write the answer, end.
[[noreturn]] void decompressInChild(const QByteArray& eot, int answer, long long memoryAllowance)
{
    // Dying of libeot's fault is this child's expected end on damaged data:
    // no crash handler of the parent's (or a sanitizer's) reports it.
    for (const int fault : {SIGILL, SIGFPE, SIGABRT})
        std::signal(fault, SIG_DFL);
    for (const int fault : {SIGSEGV, SIGBUS})
        std::signal(fault, endOnFault);
    holdChildData(memoryAllowance);
    errno = 0;
    EOTMetadata metadata{};
    std::uint8_t* font = nullptr;
    unsigned fontSize = 0;
    const EOTError error = EOT2ttf_buffer(reinterpret_cast<const std::uint8_t*>(eot.constData()), static_cast<unsigned>(eot.size()),
                                          &metadata, &font, &fontSize);
    if (error == EOT_CANT_ALLOCATE_MEMORY)
        _exit(memoryExhaustedStatus);
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(error), font ? fontSize : 0};
    const bool written = writeAll(answer, header, sizeof header) && (!font || writeAll(answer, font, fontSize));
    _exit(written ? 0 : 1);
}

// Reads the child's answer until it closes the pipe or the deadline passes.
// False when the deadline passed (or the pipe cannot be waited on).
bool readAnswer(int descriptor, QByteArray& answer, milliseconds timeAllowed)
{
    const auto deadline = steady_clock::now() + timeAllowed;
    char buffer[65536];
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable{descriptor, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return true;
        answer.append(buffer, count);
        if (static_cast<std::uint64_t>(answer.size()) > largestFont + 8ull)
            return true;
    }
}

std::string libeotReason(std::uint32_t error)
{
    switch (error) {
    case EOT_INSUFFICIENT_BYTES:
    case EOT_SECOND_STREAM_INCOMPLETE:
    case EOT_THIRD_STREAM_INCOMPLETE:
        return "its MicroType Express data is cut short.";
    default:
        return "libeot refused its MicroType Express data (error " + std::to_string(error) + ").";
    }
}

} // namespace

Result<QByteArray> decompressedEmbeddedFont(const QByteArray& eot, DecompressionLimits limits)
{
    if (static_cast<quint64>(eot.size()) > std::numeric_limits<unsigned>::max())
        return unreadable("the EOT file is too large.");
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return unreadable(std::string("no pipe to decompress its MicroType Express data: ") + std::strerror(errno) + ".");
    const pid_t child = fork();
    if (child < 0) {
        const std::string reason = std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return unreadable("no process to decompress its MicroType Express data: " + reason + ".");
    }
    if (child == 0) {
        close(pipeEnds[0]);
        decompressInChild(eot, pipeEnds[1], limits.memoryBytes);
    }
    close(pipeEnds[1]);
    QByteArray answer;
    const bool inTime = readAnswer(pipeEnds[0], answer, limits.deadline);
    close(pipeEnds[0]);
    if (!inTime)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!inTime)
        return unreadable("decompressing its MicroType Express data took longer than " + std::to_string(limits.deadline.count()) + " ms.");
    if (WIFEXITED(status) && WEXITSTATUS(status) == memoryExhaustedStatus)
        return unreadable("decompressing its MicroType Express data needs more than " + std::to_string(limits.memoryBytes >> 20) + " MB.");
    if (WIFSIGNALED(status))
        return unreadable("libeot ended on its MicroType Express data (signal " + std::to_string(WTERMSIG(status)) + ").");
    if (answer.size() < 8)
        return unreadable("libeot gave no answer on its MicroType Express data.");
    std::uint32_t header[2];
    std::memcpy(header, answer.constData(), sizeof header);
    // A header warning still gives the font.
    if (header[0] != EOT_SUCCESS && header[0] < EOT_WARN)
        return unreadable(libeotReason(header[0]));
    if (header[1] > largestFont || static_cast<std::uint64_t>(answer.size()) != header[1] + 8ull)
        return unreadable("libeot gave a font of the wrong size from its MicroType Express data.");
    return answer.mid(8);
}

} // namespace zentrope::render
