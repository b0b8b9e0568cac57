// Framed messages over a Unix stream socket.
#include "platform/linux/message_channel.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentrope {

namespace {

// Caps the declared body size, checked before any buffer is sized from it.
constexpr std::uint32_t largestMessage = 16 * 1024 * 1024;

// Little-endian: 258 is written as the bytes 02 01 00 00.
void appendLength(std::string& bytes, std::uint32_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
}

std::uint32_t lengthAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t length = 0;
    for (int index = 3; index >= 0; --index)
        length = (length << 8) | static_cast<unsigned char>(bytes[offset + index]);
    return length;
}

using Clock = std::chrono::steady_clock;

// Reads exactly `count` bytes before `deadline`; fills `failure` otherwise.
bool readExactly(int socket, std::string& into, std::size_t count, Clock::time_point deadline, ReceiveResult& failure)
{
    std::size_t done = 0;
    into.resize(count);
    while (done < count) {
        // The remaining time is recomputed on each pass, so partial reads share one deadline. A
        // past deadline becomes a zero poll that can still pick up bytes already waiting.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wanted{socket, POLLIN, 0};
        int ready = poll(&wanted, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            failure.failure = ReceiveFailure::TimedOut;
            return false;
        }
        // A poll failure other than EINTR falls through as got = -1 and is reported as Closed with
        // its errno.
        ssize_t got = ready < 0 ? -1 : recv(socket, into.data() + done, count - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failure.failure = ReceiveFailure::Closed;
            failure.reason = got == 0 ? "the other side closed the channel" : std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

Status sendMessage(int socket, const Message& message)
{
    std::string body;
    // The body is the text count followed by each text. For ["ok","x"]: 4 + (4+2) + (4+1) = 15
    // body bytes, sent after their own 4-byte length as 19 bytes.
    appendLength(body, static_cast<std::uint32_t>(message.size()));
    for (const auto& text : message) {
        appendLength(body, static_cast<std::uint32_t>(text.size()));
        body += text;
    }
    std::string bytes;
    appendLength(bytes, static_cast<std::uint32_t>(body.size()));
    bytes += body;

    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t written = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return failure(std::string("the channel is closed (") + std::strerror(errno) + ")");
        sent += static_cast<std::size_t>(written);
    }
    return {};
}

ReceiveResult receiveMessage(int socket, std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    ReceiveResult result;
    std::string header;
    if (!readExactly(socket, header, 4, deadline, result))
        return result;
    const auto length = lengthAt(header, 0);
    auto damaged = [&](const char* reason) {
        result.failure = ReceiveFailure::Damaged;
        result.reason = reason;
        return result;
    };
    // A body shorter than 4 cannot hold the text count.
    if (length < 4 || length > largestMessage)
        return damaged("a message of impossible length arrived");
    std::string body;
    if (!readExactly(socket, body, length, deadline, result)) {
        // Half a message followed by silence is as bad as a closed channel.
        if (result.failure == ReceiveFailure::TimedOut)
            return damaged("a message stopped half-way");
        return result;
    }

    Message message;
    std::size_t offset = 4;
    // Every text length is checked against the bytes that remain. Writing the check as size >
    // body.size() - offset keeps offset + size from overflowing. Bytes after the last counted text
    // are ignored.
    for (std::uint32_t count = lengthAt(body, 0); count > 0; --count) {
        if (offset + 4 > body.size())
            return damaged("a message is shorter than it says");
        const auto size = lengthAt(body, offset);
        offset += 4;
        if (size > body.size() - offset)
            return damaged("a message is shorter than it says");
        message.push_back(body.substr(offset, size));
        offset += size;
    }
    result.message = std::move(message);
    return result;
}

Result<PeerCredentials> peerCredentials(int socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return failure(std::string("the peer of the channel cannot be identified (") + std::strerror(errno) + ")");
    // SO_PEERCRED reports the peer as it was when the connection was made.
    return PeerCredentials{credentials.pid, credentials.uid};
}

Status checkPeerIsThisUser(int socket)
{
    auto peer = TRY(peerCredentials(socket));
    // The comparison is with the effective uid of this process.
    if (peer.uid != geteuid())
        return failure("the other side of the channel runs as another user (uid " + std::to_string(peer.uid) + ")");
    return {};
}

} // namespace zentrope
