// The program's side of the channel to one Publisher instance.
#include "platform/linux/instance_channel.h"
#include "platform/linux/automation_protocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zentrope {

namespace {

using namespace std::chrono;

// How long a released instance may take to notice and end before it is killed.
constexpr milliseconds endingGrace{2000};

// Shows whole seconds bare and cuts the rest to tenths. For example, 10000 gives "10 s", and 2550
// gives "2.5 s".
std::string secondsText(milliseconds wait)
{
    if (wait.count() % 1000 == 0)
        return std::to_string(wait.count() / 1000) + " s";
    return std::to_string(wait.count() / 1000) + "." + std::to_string(wait.count() % 1000 / 100) + " s";
}

// Waits up to `grace` for a child to end, without spinning.
bool waitForExit(pid_t pid, milliseconds grace)
{
    // A pidfd becomes readable once the process exits, so poll sleeps until the exit or the grace
    // runs out. When the pidfd cannot be opened, this reports false and the caller kills the
    // process.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return false;
    pollfd exit{pidfd, POLLIN, 0};
    int ready;
    do
        ready = poll(&exit, 1, static_cast<int>(grace.count()));
    while (ready < 0 && errno == EINTR);
    close(pidfd);
    return ready > 0;
}

} // namespace

InstanceChannel::InstanceChannel(int socket, pid_t pid, bool ownsProcess, AutomationDeadlines deadlines,
                                 std::optional<long long> memoryCeilingBytes)
    : m_socket(socket), m_pid(pid), m_ownsProcess(ownsProcess), m_deadlines(deadlines), m_memoryCeilingBytes(memoryCeilingBytes)
{ }

// Uses the unforced end: the process gets endingGrace to notice the closed socket before SIGKILL.
InstanceChannel::~InstanceChannel()
{
    // Releasing the last reference ends the instance: it notices the closed
    // channel; one that does not is killed.
    closeAndReap(false);
}

Status InstanceChannel::awaitGreeting(const std::string& progId)
{
    auto greeting = receiveAnswer("its start", m_deadlines.otherCalls);
    if (!greeting)
        return greeting.error();
    // receiveAnswer has already removed "ok", so the first value is the instance's own progId.
    if (greeting.value().empty() || greeting.value()[0] != progId)
        return endUnexpectedly("its start", "it greeted as something else");
    return {};
}

Result<Message> InstanceChannel::call(const Message& request, milliseconds deadline)
{
    // The end is sticky: after any end, every later call gives the same error without touching the
    // closed socket.
    if (m_ended)
        return *m_ended;
    if (m_outcomeRequested) {
        // The answer to an earlier wait for the printer's word comes first.
        auto answer = TRY(receiveAnswer(automation::printOutcomeCall, deadline));
        storeOutcome(answer);
    }
    if (auto sent = sendMessage(m_socket, request); !sent)
        return endUnexpectedly(request[0], sent.error().description);
    return receiveAnswer(request[0], deadline);
}

void InstanceChannel::setDocument(const std::string& path)
{
    m_document = path;
    m_documentStartedAt = steady_clock::now();
}

// milliseconds::max() is returned when no document is being timed, so the std::min calls leave the
// other limit in charge.
milliseconds InstanceChannel::documentTimeLeft() const
{
    if (!m_documentStartedAt)
        return milliseconds::max();
    const auto taken = duration_cast<milliseconds>(steady_clock::now() - *m_documentStartedAt);
    return std::max(m_deadlines.document - taken, milliseconds(0));
}

Result<Message> InstanceChannel::receiveAnswer(const std::string& callName, milliseconds deadline)
{
    const auto timeLeft = documentTimeLeft();
    auto received = receiveMessage(m_socket, std::min(deadline, timeLeft));
    if (!received.message) {
        if (received.failure == ReceiveFailure::TimedOut)
            return timeLeft <= deadline ? endAfterTimeLimit() : endAfterSilence(callName, deadline);
        return endUnexpectedly(callName, received.reason);
    }
    Message answer = std::move(*received.message);
    // An error answer does not end the channel; the instance stays usable for the next call.
    if (answer.size() >= 2 && answer[0] == automation::errorAnswer) {
        // A refused call ends the work on the document: the instance is idle.
        m_documentStartedAt.reset();
        return failure(answer[1]);
    }
    if (answer.empty() || answer[0] != automation::okAnswer)
        return endUnexpectedly(callName, "it gave an answer that makes no sense");
    answer.erase(answer.begin());
    return answer;
}

void InstanceChannel::noteJobSpooled()
{
    // Clearing the stored outcome keeps an earlier job's result from answering for this one.
    m_jobSpooledAt = steady_clock::now();
    m_outcome.reset();
}

// Sends the outcome request only once, so repeated short waits keep listening for that same
// answer. It stops at the first of three limits: the caller's wait, the printer's silence counted
// from the spool, and the document's time limit.
Result<std::optional<PrintOutcome>> InstanceChannel::waitForPrintOutcome(milliseconds wait)
{
    if (m_ended)
        return *m_ended;
    if (m_outcome)
        return m_outcome;
    if (!m_jobSpooledAt)
        return failure("No print job was started on the Publisher instance working on " + named() + ".");
    if (!m_outcomeRequested) {
        if (auto sent = sendMessage(m_socket, {automation::printOutcomeCall}); !sent)
            return endUnexpectedly(automation::printOutcomeCall, sent.error().description);
        m_outcomeRequested = true;
    }
    const auto silentFor = duration_cast<milliseconds>(steady_clock::now() - *m_jobSpooledAt);
    const auto silenceLeft = std::max(m_deadlines.printerSilence - silentFor, milliseconds(0));
    const auto timeLeft = documentTimeLeft();
    auto received = receiveMessage(m_socket, std::min({wait, silenceLeft, timeLeft}));
    if (!received.message) {
        if (received.failure != ReceiveFailure::TimedOut)
            return endUnexpectedly(automation::printOutcomeCall, received.reason);
        // Only the caller's wait ran out. For example, with wait 500 ms, 20 s of silence left and
        // 60 s of document left, this gives no outcome yet and leaves the instance running with
        // the request still outstanding.
        if (wait < std::min(silenceLeft, timeLeft))
            return std::optional<PrintOutcome>();
        if (timeLeft <= silenceLeft)
            return endAfterTimeLimit();
        closeAndReap(true);
        m_ended = failure(named() + " was not printed: the printer gave no word within " + secondsText(m_deadlines.printerSilence)
                          + "; its Publisher instance was ended.");
        return *m_ended;
    }
    const Message& answer = *received.message;
    if (answer.size() < 2 || answer[0] != automation::okAnswer)
        return endUnexpectedly(automation::printOutcomeCall, "it gave an answer that makes no sense");
    storeOutcome({answer.begin() + 1, answer.end()});
    return m_outcome;
}

// An answer of "none" leaves m_outcome empty, so the caller gets no outcome, and the document
// limit keeps running. The layout is [status, path, reason, face count, faces..., pictures...].
void InstanceChannel::storeOutcome(const Message& answer)
{
    m_outcomeRequested = false;
    if (answer.empty() || answer[0] == "none")
        return;
    m_documentStartedAt.reset();
    PrintOutcome outcome;
    outcome.written = answer[0] == "written";
    outcome.path = answer.size() > 1 ? answer[1] : "";
    outcome.reason = answer.size() > 2 ? answer[2] : "";
    // The lacked faces come after their count, the pictures left out after
    // them.
    const auto faces = answer.size() > 3 ? std::strtoul(answer[3].c_str(), nullptr, 10) : 0;
    const auto listed = answer.size() > 4 ? answer.size() - 4 : 0;
    // The count is clamped to what was listed. ["written","p","","2","A","B","P"] gives faces A
    // and B and picture P. A count of 5 makes all listed entries faces. A count that is not a
    // number parses as 0, which makes them all pictures.
    const auto facesEnd = answer.begin() + 4 + static_cast<std::ptrdiff_t>(std::min<std::size_t>(faces, listed));
    if (listed > 0) {
        outcome.missingFaces.assign(answer.begin() + 4, facesEnd);
        outcome.leftOutPictures.assign(facesEnd, answer.end());
    }
    m_outcome = outcome;
}

void InstanceChannel::noteQuit()
{
    // After Quit the instance exits by itself, so it is given the grace instead of an immediate
    // SIGKILL.
    closeAndReap(false);
    m_ended = failure("The Publisher instance has ended (Quit was called).");
}

Error InstanceChannel::endAfterSilence(const std::string& callName, milliseconds waited)
{
    closeAndReap(true);
    m_ended = failure(named() + " did not answer within " + secondsText(waited) + " (" + callName + "); its Publisher instance was ended.");
    return *m_ended;
}

Error InstanceChannel::endAfterTimeLimit()
{
    closeAndReap(true);
    m_ended = failure(named() + " was stopped: it took longer than " + secondsText(m_deadlines.document)
                      + ", the time limit for one document; its Publisher instance was ended.");
    return *m_ended;
}

Error InstanceChannel::endUnexpectedly(const std::string& callName, const std::string& reason)
{
    const auto status = closeAndReap(true);
    // A wait status exists only when this process reaped the instance. A ceiling of 536870912
    // bytes is shown as 536870912 >> 20 = 512 MB.
    if (m_memoryCeilingBytes && status && WIFEXITED(*status) && WEXITSTATUS(*status) == automation::outOfMemoryExitStatus) {
        m_ended = failure(named() + " needs more than " + std::to_string(*m_memoryCeilingBytes >> 20)
                          + " MB of memory, the most one Publisher instance may take; its instance was ended.");
        return *m_ended;
    }
    const std::string instance = m_document.empty() ? "The Publisher instance" : "The Publisher instance working on " + named();
    m_ended = failure(instance + " ended unexpectedly during " + callName + " (" + reason + ").");
    return *m_ended;
}

// Runs at most once, since the closed socket marks it done. The wait status is therefore known
// only to the first caller, which is why the end* methods call this before building their message.
std::optional<int> InstanceChannel::closeAndReap(bool killFirst)
{
    if (m_socket < 0)
        return std::nullopt;
    close(m_socket);
    m_socket = -1;
    // An instance that has begun to exit keeps its own exit status.
    if (killFirst)
        kill(m_pid, SIGKILL);
    if (!m_ownsProcess)
        return std::nullopt;
    // Waits for our own child only; an instance this process did not start is never waited on or
    // reaped here.
    if (!killFirst && !waitForExit(m_pid, endingGrace))
        kill(m_pid, SIGKILL);
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) { }
    return reaped == m_pid ? std::optional<int>(status) : std::nullopt;
}

std::string InstanceChannel::named() const
{
    return m_document.empty() ? std::string("Publisher") : "\"" + m_document + "\"";
}

} // namespace zentrope
