// The running-object table.
#include "platform/linux/running_object_table.h"

#include "platform/linux/message_channel.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zentrope {

namespace {

// Fills a Unix socket address from a path. The path must be shorter than sun_path so that its
// terminating NUL fits: with a 108-byte sun_path, at most 107 characters are accepted.
Result<sockaddr_un> socketAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return failure("The socket path \"" + path + "\" is too long for a Unix socket.");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool processIsAlive(pid_t pid)
{
    // Signal 0 sends nothing and only checks the process. Success, or EPERM (the process exists
    // but we may not signal it), counts as alive; ESRCH and any other error count as gone.
    return kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string runningObjectEntryPath(const std::string& folder, const std::string& progId, pid_t pid)
{
    return folder + "/" + progId + "." + std::to_string(pid);
}

std::vector<RunningObjectEntry> liveRunningObjects(const std::string& folder, const std::string& progId)
{
    std::vector<RunningObjectEntry> entries;
    // A folder that cannot be opened yields no entries rather than an error.
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return entries;
    const std::string prefix = progId + ".";
    while (const dirent* item = readdir(listing)) {
        std::string name = item->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string number = name.substr(prefix.size());
        // Only names made of progId, a dot and one or more digits are entries. For progId "A",
        // "A.1234" gives pid 1234, while "A.", "A.12x" and "AB.1" are skipped.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(number));
        const auto path = folder + "/" + name;
        // An entry whose process is gone is unlinked here, so every listing also cleans the table.
        if (processIsAlive(pid))
            entries.push_back({path, pid});
        else
            unlink(path.c_str());
    }
    closedir(listing);
    return entries;
}

Result<int> listenAsRunningObject(const std::string& folder, const std::string& progId)
{
    const auto path = runningObjectEntryPath(folder, progId, getpid());
    auto address = TRY(socketAddress(path));
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return failure(std::string("No socket can be made: ") + std::strerror(errno) + ".");
    // A leftover file at this path, left by an earlier process with the same pid, would make bind
    // fail with EADDRINUSE, so it is removed first.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0) {
        // errno is saved before close, which may change it.
        const std::string reason = std::strerror(errno);
        close(listener);
        return failure("The running-object entry \"" + path + "\" cannot be made: " + reason + ".");
    }
    return listener;
}

Result<int> connectToRunningObject(const RunningObjectEntry& entry)
{
    auto address = TRY(socketAddress(entry.socketPath));
    int channel = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (channel < 0)
        return failure(std::string("No socket can be made: ") + std::strerror(errno) + ".");
    // Every failure after the socket exists goes through here, so the descriptor is closed before
    // the error is returned.
    auto refuse = [&](const std::string& reason) {
        close(channel);
        return failure("The running instance at \"" + entry.socketPath + "\" cannot be reached: " + reason + ".");
    };
    if (connect(channel, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return refuse(std::strerror(errno));
    auto peer = peerCredentials(channel);
    if (!peer)
        return refuse(peer.error().description);
    // The peer's credentials must match both this user and the pid in the entry's name; a socket
    // answered by any other process is refused.
    if (peer.value().uid != geteuid())
        return refuse("it runs as another user");
    if (peer.value().pid != entry.pid)
        return refuse("another process answers there");
    return channel;
}

} // namespace zentrope
