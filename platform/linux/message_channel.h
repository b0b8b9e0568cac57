// The framed messages spoken between the program and a Publisher instance
// over a Unix stream socket. A message is a list of texts; on the wire it is
// a 32-bit length followed by each text as a 32-bit length and its bytes
// (lengths little-endian). Requests are [call, arguments...]; answers are
// ["ok", values...] or ["error", description].
#pragma once

#include "core/result.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zentrope {

using Message = std::vector<std::string>;

/// Why a message did not arrive.
enum class ReceiveFailure { TimedOut, Closed, Damaged };

struct ReceiveResult {
    std::optional<Message> message;
    ReceiveFailure failure = ReceiveFailure::Closed;
    std::string reason; ///< for Closed and Damaged
};

/// Sends one message; never raises SIGPIPE when the peer is gone.
Status sendMessage(int socket, const Message& message);

/// Waits up to `wait` for one whole message. Blocks in poll, never spins.
ReceiveResult receiveMessage(int socket, std::chrono::milliseconds wait);

/// The process and user at the other end of a connected Unix socket.
struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
};
Result<PeerCredentials> peerCredentials(int socket);

/// Fails unless the peer of `socket` runs as this process's user.
Status checkPeerIsThisUser(int socket);

} // namespace zentrope
