// Serving one Publisher instance to its clients.
#include "standin/instance_server.h"
#include "platform/linux/automation_protocol.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace zentrope::standin {

namespace {

// How long a client may take to finish a request it has begun to send.
constexpr std::chrono::milliseconds requestCompletion{10'000};

bool greet(int connection, const std::string& progId)
{
    // The greeting is an ok answer carrying the ProgID; a client that cannot be sent it is never
    // served.
    return sendMessage(connection, {automation::okAnswer, progId}).ok();
}

} // namespace

void serveInstance(PublisherInstance& instance, int channel, int listener, const std::string& progId)
{
    std::vector<int> clients;
    // When the starting channel fails the peer check or the greeting, no client is added, the loop
    // below never runs, and the instance ends at once.
    if (checkPeerIsThisUser(channel) && greet(channel, progId))
        clients.push_back(channel);

    while (!clients.empty()) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        for (int client : clients)
            watched.push_back({client, POLLIN, 0});
        // The listener is always entry 0 and the clients follow from entry 1. A timeout of -1
        // waits with no limit; an interrupted wait is retried, and any other poll failure ends
        // serving.
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }

        if (watched[0].revents & POLLIN) {
            int attached = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            // A connection that fails the same-user check or the greeting is closed at once. A
            // client accepted here is first watched in the next round.
            if (attached >= 0 && checkPeerIsThisUser(attached) && greet(attached, progId))
                clients.push_back(attached);
            else if (attached >= 0)
                close(attached);
        }

        for (std::size_t index = 1; index < watched.size(); ++index) {
            if (watched[index].revents == 0)
                continue;
            const int client = watched[index].fd;
            auto received = receiveMessage(client, requestCompletion);
            // A hang-up also sets revents, so it reaches this line; the failed receive then closes
            // the client and drops it from the list.
            if (!received.message || !sendMessage(client, instance.answer(*received.message))) {
                close(client);
                std::erase(clients, client);
                continue;
            }
            // The spooled job is printed only after the PrintOut answer has been sent. The client
            // therefore gets its answer first and sees the result through a later print-outcome
            // request.
            if (instance.quitRequested())
                return;
            instance.printSpooledJob();
        }
    }
}

} // namespace zentrope::standin
