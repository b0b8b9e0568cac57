// The program's side of the channel to one Publisher instance: calls with
// deadlines, the instance's end (on Quit, on release, on a missed deadline)
// and, for instances this process started, waiting for the process to go.
#pragma once

#include "platform/automation.h"
#include "platform/linux/message_channel.h"
#include "platform/linux/stand_in_automation.h"

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace zentrope {

class InstanceChannel {
public:
    /// Takes the connected socket; `ownsProcess` when this process started
    /// the instance and must wait for it to end; `memoryCeilingBytes` when
    /// the instance was started under that ceiling.
    InstanceChannel(int socket, pid_t pid, bool ownsProcess, AutomationDeadlines deadlines,
                    std::optional<long long> memoryCeilingBytes = std::nullopt);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    /// Waits for the instance's greeting; fails when it ends first or stays
    /// silent past the deadline for calls.
    Status awaitGreeting(const std::string& progId);

    /// Sends a request and waits for its answer within `deadline`; returns
    /// the answer's values.
    Result<Message> call(const Message& request, std::chrono::milliseconds deadline);

    /// Names the document the instance works on in later descriptions, and
    /// starts its time limit; the printer's word on it ends the limit.
    void setDocument(const std::string& path);

    /// Remembers that a job was spooled now; the printer's silence counts
    /// from here.
    void noteJobSpooled();

    Result<std::optional<PrintOutcome>> waitForPrintOutcome(std::chrono::milliseconds wait);

    /// After a successful Quit: the instance ends by itself.
    void noteQuit();

    const AutomationDeadlines& deadlines() const { return m_deadlines; }

private:
    Result<Message> receiveAnswer(const std::string& callName, std::chrono::milliseconds deadline);
    std::chrono::milliseconds documentTimeLeft() const;
    Error endAfterSilence(const std::string& callName, std::chrono::milliseconds waited);
    Error endAfterTimeLimit();
    Error endUnexpectedly(const std::string& callName, const std::string& reason);
    void storeOutcome(const Message& answer);
    /// Ends the channel, and the process when it is ours; its wait status
    /// when it was reaped here.
    std::optional<int> closeAndReap(bool killFirst);
    std::string named() const;

    int m_socket;
    pid_t m_pid;
    bool m_ownsProcess;
    AutomationDeadlines m_deadlines;
    std::optional<long long> m_memoryCeilingBytes;
    std::string m_document;
    std::optional<std::chrono::steady_clock::time_point> m_documentStartedAt;
    std::optional<Error> m_ended;
    bool m_outcomeRequested = false;
    std::optional<std::chrono::steady_clock::time_point> m_jobSpooledAt;
    std::optional<PrintOutcome> m_outcome;
};

} // namespace zentrope
