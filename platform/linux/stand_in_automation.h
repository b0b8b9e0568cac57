// Automation on this machine: each object created by ProgID is a new process
// of the program registered in the ProgID table, reached over a private Unix
// socket; running instances are found through the running-object table.
// Every call has a deadline; when one passes, the instance is killed and the
// call fails with a description naming the document and the wait.
#pragma once

#include "platform/automation.h"
#include "platform/settings_store.h"

#include <chrono>

namespace zentrope {

/// How long each kind of call may take before its instance is killed.
struct AutomationDeadlines {
    std::chrono::milliseconds open{120'000};
    std::chrono::milliseconds printOut{120'000};
    std::chrono::milliseconds otherCalls{10'000};
    /// How long the printer may stay silent about a spooled job.
    std::chrono::milliseconds printerSilence{300'000};
    /// How long one document may take from its Open to the printer's word,
    /// whatever each call takes: real documents take a second or less.
    std::chrono::milliseconds document{120'000};
};

/// The deadlines stored in the settings (seconds under
/// "OpenDeadlineSeconds", "PrintOutDeadlineSeconds", "CallDeadlineSeconds",
/// "PrinterSilenceSeconds" and "DocumentTimeLimitSeconds"), each with its
/// default when missing or not a positive number.
AutomationDeadlines deadlinesFromSettings(SettingsStore& settings);

/// The most memory each instance may take for its data (its heap and
/// buffers; the code and fonts it maps are not counted), in bytes: a
/// document that needs more fails and its instance ends. Room for one
/// instance and the program driving it on a worker of 2 GB; real documents
/// take tens of megabytes.
inline constexpr long long defaultInstanceMemoryCeiling = 1024LL << 20;

/// The ceiling stored in the settings ("InstanceMemoryMegabytes"), the
/// default when missing or not a positive whole number.
long long memoryCeilingFromSettings(SettingsStore& settings);

class StandInAutomation final : public Automation {
public:
    explicit StandInAutomation(AutomationDeadlines deadlines = {}, long long memoryCeilingBytes = defaultInstanceMemoryCeiling);

    /// Starts the registered program with a channel of its own; a missing
    /// registration, a program that cannot run, ends at once or does not
    /// greet in time counts as "not installed".
    Result<ApplicationReference> createObject(const std::string& progId) override;

    /// Attaches to the first live instance in the running-object table.
    Result<ApplicationReference> getObject(const std::string& progId) override;

private:
    AutomationDeadlines m_deadlines;
    long long m_memoryCeilingBytes;
};

} // namespace zentrope
