// A scripted Publisher for tests: every call is written to the call log, and
// any call can be made to fail or to leave the printer silent.
#pragma once

#include "platform/automation.h"
#include "platform/fakes/fake_services.h"

#include <map>

namespace zentrope::fakes {

/// What the fake Publisher does, shared by every instance it creates.
/// The process id the n-th instance created (from 0) reports is this plus n.
inline constexpr int fakeProcessIdBase = 4000;

struct FakePublisherScript {
    /// Calls that fail, by name ("create", "open", "activeDocument",
    /// "activePrinter", "setActivePrinter", "printOut", "quit", "getObject"),
    /// with the description they fail with.
    std::map<std::string, std::string> failures;
    /// Documents whose open fails, with the description.
    std::map<std::string, std::string> unopenable;
    /// The printer a publication starts with.
    std::string initialPrinter = "Office Printer";
    /// The word the printer gives on each print job; none: silence.
    std::function<std::optional<PrintOutcome>(const std::string& document)> printOutcome;
    /// Whether an instance is running for getObject, and the name it reports.
    bool running = false;
    std::string runningName = "Microsoft Publisher";
    int instancesCreated = 0;
    int instancesAlive = 0;
};

class FakeAutomation final : public Automation {
public:
    FakeAutomation(CallLog& log, FakePublisherScript& script) : m_log(log), m_script(script) { }

    Result<ApplicationReference> createObject(const std::string& progId) override;
    Result<ApplicationReference> getObject(const std::string& progId) override;

private:
    CallLog& m_log;
    FakePublisherScript& m_script;
};

} // namespace zentrope::fakes
