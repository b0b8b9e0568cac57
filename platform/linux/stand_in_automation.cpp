// Automation through Publisher stand-in processes.
#include "platform/linux/stand_in_automation.h"
#include "platform/linux/automation_protocol.h"

#include "platform/linux/instance_channel.h"
#include "platform/linux/progid_table.h"
#include "platform/linux/running_object_table.h"
#include "platform/linux/runtime_folder.h"
#include "platform/linux/seconds_setting.h"
#include "platform/linux/stand_in_environment.h"

#include "core/data_ceiling.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

// The calling process's environment, which startInstance reads to build the child's.
extern char** environ;

namespace zentrope {

namespace {

using std::chrono::milliseconds;

// The descriptor on which a started instance finds its channel.
constexpr int instanceChannelDescriptor = 3;

// A document of one instance. Each method sends one call over the channel it shares with the
// StandInApplication that made it, bounded by the deadline for that kind of call.
class StandInPublication final : public Publication {
public:
    explicit StandInPublication(std::shared_ptr<InstanceChannel> channel) : m_channel(std::move(channel)) { }

    Result<std::string> activePrinter() override
    {
        auto answer = TRY(m_channel->call({automation::activePrinterCall}, m_channel->deadlines().otherCalls));
        // An answer with no values reads as an empty printer name.
        return answer.empty() ? std::string() : answer[0];
    }
    Status setActivePrinter(const std::string& printerName) override
    {
        TRY(m_channel->call({automation::setActivePrinterCall, printerName}, m_channel->deadlines().otherCalls));
        return {};
    }
    Status printOut(int fromPage, int toPage, const std::string& printToFile, int copies, bool collate) override
    {
        // Numbers go as text and collate as "1" or "0". noteJobSpooled runs only when the call
        // succeeded, since TRY returns the failure first.
        TRY(m_channel->call({automation::printOutCall, std::to_string(fromPage), std::to_string(toPage), printToFile,
                             std::to_string(copies), collate ? "1" : "0"},
                            m_channel->deadlines().printOut));
        m_channel->noteJobSpooled();
        return {};
    }

private:
    std::shared_ptr<InstanceChannel> m_channel;
};

// One instance seen as an application. All calls go through the shared channel, which every
// StandInPublication it hands out also holds.
class StandInApplication final : public PublisherApplication {
public:
    explicit StandInApplication(std::shared_ptr<InstanceChannel> channel) : m_channel(std::move(channel)) { }

    Status open(const std::string& path, bool readOnly, bool addToRecentFiles, int saveOption) override
    {
        // The path is handed to the channel before the call is sent, so it is set even when the
        // open call fails.
        m_channel->setDocument(path);
        TRY(m_channel->call({automation::openCall, path, readOnly ? "1" : "0", addToRecentFiles ? "1" : "0", std::to_string(saveOption)},
                            m_channel->deadlines().open));
        return {};
    }
    Result<std::unique_ptr<Publication>> activeDocument() override
    {
        // The call's answer is not used: success only means a document is active, and the
        // publication talks over the same channel.
        TRY(m_channel->call({automation::activeDocumentCall}, m_channel->deadlines().otherCalls));
        return std::unique_ptr<Publication>(std::make_unique<StandInPublication>(m_channel));
    }
    Result<std::optional<PrintOutcome>> waitForPrintOutcome(milliseconds wait) override { return m_channel->waitForPrintOutcome(wait); }
    Status quit() override
    {
        TRY(m_channel->call({automation::quitCall}, m_channel->deadlines().otherCalls));
        // The channel is told only after the quit call returned without error.
        m_channel->noteQuit();
        return {};
    }
    Result<std::string> property(const std::string& name) override
    {
        auto answer = TRY(m_channel->call({automation::propertyCall, name}, m_channel->deadlines().otherCalls));
        return answer.empty() ? std::string() : answer[0];
    }

private:
    std::shared_ptr<InstanceChannel> m_channel;
};

Error notInstalled(const std::string& progId, const std::string& reason)
{
    return failure("\"" + progId + "\" is not installed: " + reason + ".");
}

// Starts `program` with `channel` as its descriptor 3 and nothing else of ours,
// in the environment instances start with.
Result<pid_t> startInstance(const std::string& program, int channel)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 3 has close-on-exec cleared, so it survives the exec, while the
    // socketpair's own ends, made with SOCK_CLOEXEC, do not.
    posix_spawn_file_actions_adddup2(&actions, channel, instanceChannelDescriptor);
    const std::string descriptor = std::to_string(instanceChannelDescriptor);
    // The child gets the arguments "program --channel 3", which tell it where its channel is.
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>("--channel"), const_cast<char*>(descriptor.c_str()),
                                 nullptr};
    std::vector<std::string> ours;
    for (char** entry = environ; *entry; ++entry)
        ours.emplace_back(*entry);
    std::vector<std::string> environment = standInEnvironment(ours);
    std::vector<char*> entries;
    for (std::string& entry : environment)
        entries.push_back(entry.data());
    entries.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), entries.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno.
    if (error != 0)
        return failure(std::strerror(error));
    return pid;
}

} // namespace

AutomationDeadlines deadlinesFromSettings(SettingsStore& settings)
{
    AutomationDeadlines defaults;
    // The fields follow the order of AutomationDeadlines. For example, CallDeadlineSeconds "2.5"
    // gives otherCalls 2500 ms, and a missing key keeps that field's default of 10000 ms.
    return {secondsSetting(settings, "OpenDeadlineSeconds", defaults.open),
            secondsSetting(settings, "PrintOutDeadlineSeconds", defaults.printOut),
            secondsSetting(settings, "CallDeadlineSeconds", defaults.otherCalls),
            secondsSetting(settings, "PrinterSilenceSeconds", defaults.printerSilence),
            secondsSetting(settings, "DocumentTimeLimitSeconds", defaults.document)};
}

long long memoryCeilingFromSettings(SettingsStore& settings)
{
    const auto text = settings.read("InstanceMemoryMegabytes", "");
    long long megabytes = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
    // The whole text must be a number from 1 to 2^30. "512" becomes 512 << 20 = 536870912 bytes,
    // while "", " 512", "512MB" or "0" give the default.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || megabytes < 1 || megabytes > (1LL << 30))
        return defaultInstanceMemoryCeiling;
    return megabytes << 20;
}

StandInAutomation::StandInAutomation(AutomationDeadlines deadlines, long long memoryCeilingBytes)
    : m_deadlines(deadlines), m_memoryCeilingBytes(memoryCeilingBytes)
{ }

Result<ApplicationReference> StandInAutomation::createObject(const std::string& progId)
{
    // A missing registration and a program that is not executable both fail as not installed.
    auto program = ProgIdTable().serverOf(progId);
    if (!program)
        return notInstalled(progId, program.error().description);
    if (access(program.value().c_str(), X_OK) != 0)
        return notInstalled(progId, "\"" + program.value() + "\" cannot be run (" + std::strerror(errno) + ")");
    // The instance lists itself in the runtime folder; refuse to start it
    // there when the folder is not private. Reading the table on the way
    // removes the entries that killed or crashed instances left behind.
    const auto folder = TRY(privateRuntimeFolder());
    (void)liveRunningObjects(folder, progId);

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return failure(std::string("No channel to Publisher can be made: ") + std::strerror(errno) + ".");
    // dup2 of a descriptor onto itself changes nothing, so descriptor 3 would keep close-on-exec
    // and be closed in the child; it is first moved to 4 or above.
    if (ends[1] == instanceChannelDescriptor) {
        // dup2 onto itself would keep close-on-exec set.
        int moved = fcntl(ends[1], F_DUPFD_CLOEXEC, instanceChannelDescriptor + 1);
        close(ends[1]);
        ends[1] = moved;
    }
    auto pid = startInstance(program.value(), ends[1]);
    // The parent drops its copy of the child's end whether or not the start worked, which leaves
    // the child as its only holder.
    close(ends[1]);
    if (!pid) {
        close(ends[0]);
        // Without a process, our end has no use either, so it is closed.
        return notInstalled(progId, "\"" + program.value() + "\" cannot be started (" + pid.error().description + ")");
    }

    // The ceiling holds the instance's heap, not its code or mapped fonts;
    // the processes it starts inherit it.
    auto channel
        = std::make_shared<InstanceChannel>(ends[0], pid.value(), true, m_deadlines, holdDataTo(pid.value(), m_memoryCeilingBytes));
    // The instance must greet for this progId in time before a reference is handed out; otherwise
    // the error names the program.
    if (auto greeted = channel->awaitGreeting(progId); !greeted)
        return notInstalled(progId, "\"" + program.value() + "\" did not start: " + greeted.error().description);
    return ApplicationReference(std::make_shared<StandInApplication>(std::move(channel)));
}

Result<ApplicationReference> StandInAutomation::getObject(const std::string& progId)
{
    const auto folder = TRY(privateRuntimeFolder());
    // Entries are tried in the order liveRunningObjects returns them; one that refuses the
    // connection or does not greet is passed over for the next.
    for (const auto& entry : liveRunningObjects(folder, progId)) {
        auto socket = connectToRunningObject(entry);
        if (!socket)
            continue;
        // Built with false and with no ceiling, unlike the channel createObject makes for a
        // process it starts.
        auto channel = std::make_shared<InstanceChannel>(socket.value(), entry.pid, false, m_deadlines);
        if (channel->awaitGreeting(progId))
            return ApplicationReference(std::make_shared<StandInApplication>(std::move(channel)));
    }
    return failure("No \"" + progId + "\" is running.");
}

} // namespace zentrope
