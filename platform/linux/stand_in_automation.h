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
};

/// The deadlines stored in the settings (whole seconds under
/// "OpenDeadlineSeconds", "PrintOutDeadlineSeconds", "CallDeadlineSeconds"
/// and "PrinterSilenceSeconds"), each with its default when missing or not a
/// positive number.
AutomationDeadlines deadlinesFromSettings(SettingsStore& settings);

class StandInAutomation final : public Automation {
public:
    explicit StandInAutomation(AutomationDeadlines deadlines = {});

    /// Starts the registered program with a channel of its own; a missing
    /// registration, a program that cannot run, ends at once or does not
    /// greet in time counts as "not installed".
    Result<ApplicationReference> createObject(const std::string& progId) override;

    /// Attaches to the first live instance in the running-object table.
    Result<ApplicationReference> getObject(const std::string& progId) override;

private:
    AutomationDeadlines m_deadlines;
};

} // namespace zentrope
