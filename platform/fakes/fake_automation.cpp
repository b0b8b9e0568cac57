// A scripted Publisher for tests.
#include "platform/fakes/fake_automation.h"

namespace zentrope::fakes {

namespace {

// Shared by an application and every publication it hands out, so a print through a publication is
// seen by waitForPrintOutcome. The log and script are references into the FakeAutomation, so it
// must outlive its instances.
struct InstanceState {
    CallLog& log;
    FakePublisherScript& script;
    std::optional<std::string> document;
    std::string printer;
    std::optional<std::string> printedDocument;
    bool ended = false;
    int processId = 0;

    // An ended instance fails every call. Otherwise script.failures is looked up by call name
    // ("open", "printOut", "quit" and so on).
    std::optional<Error> failureOf(const std::string& call)
    {
        if (ended)
            return failure("The Publisher instance has ended.");
        auto found = script.failures.find(call);
        if (found == script.failures.end())
            return std::nullopt;
        return failure(found->second);
    }
};

class FakePublication final : public Publication {
public:
    explicit FakePublication(std::shared_ptr<InstanceState> state) : m_state(std::move(state)) { }

    Result<std::string> activePrinter() override
    {
        m_state->log.push_back("ActivePrinter?");
        // The call is logged before the failure check, so failing calls still appear in the log.
        if (auto error = m_state->failureOf("activePrinter"))
            return *error;
        return m_state->printer;
    }
    Status setActivePrinter(const std::string& name) override
    {
        m_state->log.push_back("ActivePrinter=" + name);
        if (auto error = m_state->failureOf("setActivePrinter"))
            return *error;
        m_state->printer = name;
        return {};
    }
    Status printOut(int from, int to, const std::string& file, int copies, bool collate) override
    {
        // Logs, for example, PrintOut(1,3,"out.pdf",1,true) on the current printer, which stays
        // empty until a document is opened.
        m_state->log.push_back("PrintOut(" + std::to_string(from) + "," + std::to_string(to) + ",\"" + file + "\"," + std::to_string(copies)
                               + "," + (collate ? "true" : "false") + ") on " + m_state->printer);
        if (auto error = m_state->failureOf("printOut"))
            return *error;
        // Remembers which document printed; waitForPrintOutcome hands it to the script.
        m_state->printedDocument = m_state->document;
        return {};
    }

private:
    std::shared_ptr<InstanceState> m_state;
};

class FakeApplication final : public PublisherApplication {
public:
    // instancesCreated only grows; instancesAlive counts instances neither destroyed nor quit.
    explicit FakeApplication(std::shared_ptr<InstanceState> state) : m_state(std::move(state))
    {
        ++m_state->script.instancesCreated;
        ++m_state->script.instancesAlive;
    }
    ~FakeApplication() override
    {
        // A quit instance was already taken off instancesAlive, so it is not counted twice.
        if (!m_state->ended)
            --m_state->script.instancesAlive;
    }

    Status open(const std::string& path, bool readOnly, bool addToRecent, int saveOption) override
    {
        m_state->log.push_back("Open " + path + " " + (readOnly ? "true" : "false") + " " + (addToRecent ? "true" : "false") + " "
                               + std::to_string(saveOption));
        if (auto error = m_state->failureOf("open"))
            return *error;
        // Checked after the scripted "open" failure; the path maps to the failure's message.
        if (auto found = m_state->script.unopenable.find(path); found != m_state->script.unopenable.end())
            return failure(found->second);
        m_state->document = path;
        // Each successful open resets the printer to the script's initial printer.
        m_state->printer = m_state->script.initialPrinter;
        return {};
    }
    Result<std::unique_ptr<Publication>> activeDocument() override
    {
        if (auto error = m_state->failureOf("activeDocument"))
            return *error;
        if (!m_state->document)
            return failure("No publication is open.");
        // Each call makes a new publication over the same state.
        return std::unique_ptr<Publication>(std::make_unique<FakePublication>(m_state));
    }
    Result<std::optional<PrintOutcome>> waitForPrintOutcome(std::chrono::milliseconds) override
    {
        if (m_state->ended)
            return failure("The Publisher instance has ended.");
        // The wait is ignored and never blocks. Nothing is reported until a print has succeeded
        // and the script supplies printOutcome.
        if (!m_state->printedDocument || !m_state->script.printOutcome)
            return std::optional<PrintOutcome>();
        return m_state->script.printOutcome(*m_state->printedDocument);
    }
    Status quit() override
    {
        m_state->log.push_back("Quit");
        // A failing quit leaves the instance alive and usable.
        if (auto error = m_state->failureOf("quit"))
            return *error;
        m_state->ended = true;
        --m_state->script.instancesAlive;
        return {};
    }
    Result<std::string> property(const std::string& name) override
    {
        if (name == "name")
            return m_state->script.runningName;
        if (name == processIdProperty)
            return std::to_string(m_state->processId);
        return failure("The object has no property \"" + name + "\".");
    }

private:
    std::shared_ptr<InstanceState> m_state;
};

} // namespace

Result<ApplicationReference> FakeAutomation::createObject(const std::string& progId)
{
    m_log.push_back("CreateObject " + progId);
    // The "create" failure is checked after logging, so a refused creation still shows in the log.
    if (auto found = m_script.failures.find("create"); found != m_script.failures.end())
        return failure(found->second);
    auto state = std::make_shared<InstanceState>(InstanceState{m_log, m_script, {}, {}, {}, false});
    // Read before FakeApplication's constructor counts this instance, so it adds the number of
    // earlier instances.
    state->processId = fakeProcessIdBase + m_script.instancesCreated;
    return ApplicationReference(std::make_shared<FakeApplication>(state));
}

Result<ApplicationReference> FakeAutomation::getObject(const std::string& progId)
{
    m_log.push_back("GetObject " + progId);
    // Only script.running decides; the "create" failure does not apply here.
    if (!m_script.running)
        return failure("No \"" + progId + "\" is running.");
    // Each attach gets a fresh state with process id 0 and no open document. It counts as created
    // and alive like a new instance.
    auto state = std::make_shared<InstanceState>(InstanceState{m_log, m_script, {}, {}, {}, false});
    return ApplicationReference(std::make_shared<FakeApplication>(state));
}

} // namespace zentrope::fakes
