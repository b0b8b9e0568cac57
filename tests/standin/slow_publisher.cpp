// A stand-in for tests that stands between its client and the real
// Publisher stand-in, passing every message on both ways, but keeping
// unanswered, as a document that takes for ever would, the opening of a
// document whose name holds "slow"; for one whose name holds "slow-print"
// it takes the print job itself and never gives the printer's word. Killed, it leaves the real
// instance without its client, and that one ends by itself.
#include "platform/linux/automation_protocol.h"
#include "platform/linux/message_channel.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace zentrope;

// The descriptor on which a started instance finds its channel.
constexpr int channelDescriptor = 3;

int startRealInstance()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], channelDescriptor);
    char program[] = ZENTROPE_REAL_PUBLISHER;
    char channelOption[] = "--channel";
    char descriptor[] = "3";
    char* arguments[] = {program, channelOption, descriptor, nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    return error == 0 ? ends[0] : -1;
}

// The document opened last.
std::string openedDocument;

enum class Handling { PassOn, TakeJob, HoldBack };

Handling handlingOf(const Message& request)
{
    if (request.size() > 1 && request[0] == automation::openCall)
        openedDocument = request[1];
    if (openedDocument.find("slow-print") != std::string::npos) {
        if (request[0] == automation::printOutCall)
            return Handling::TakeJob;
        return request[0] == automation::printOutcomeCall ? Handling::HoldBack : Handling::PassOn;
    }
    const bool slow = openedDocument.find("slow") != std::string::npos && request[0] == automation::openCall;
    return slow ? Handling::HoldBack : Handling::PassOn;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int client = std::atoi(argv[2]);
    fcntl(client, F_SETFD, FD_CLOEXEC);
    const int instance = startRealInstance();
    if (instance < 0)
        return 1;
    for (;;) {
        pollfd ends[2]{{client, POLLIN, 0}, {instance, POLLIN, 0}};
        if (poll(ends, 2, -1) < 0)
            continue;
        for (int side = 0; side < 2; ++side) {
            if (!ends[side].revents)
                continue;
            const int from = side == 0 ? client : instance;
            const int to = side == 0 ? instance : client;
            auto received = receiveMessage(from, std::chrono::seconds(10));
            if (!received.message)
                return 0;
            const auto handling = side == 0 ? handlingOf(*received.message) : Handling::PassOn;
            if (handling == Handling::HoldBack)
                for (;;)
                    pause();
            const bool sent = handling == Handling::TakeJob ? sendMessage(client, {automation::okAnswer}).ok()
                                                            : sendMessage(to, *received.message).ok();
            if (!sent)
                return 0;
        }
    }
}
