// One Publisher application instance.
#include "standin/publisher_instance.h"
#include "platform/automation.h"
#include "platform/linux/automation_protocol.h"

#include "render/joining/publisher_reader.h"

#include <algorithm>
#include <unistd.h>

namespace zentrope::standin {

namespace {

constexpr const char* applicationName = "Microsoft Publisher";

Status expectArguments(const Message& request, std::size_t count)
{
    // request[0] is the call's name, so a call with count arguments has count + 1 parts; for
    // example an Open needs 5.
    if (request.size() != count + 1)
        return failure(request[0] + " takes " + std::to_string(count) + " arguments.");
    return {};
}

} // namespace

PublisherInstance::PublisherInstance(Printers& printers, Registry& registry) : m_printers(printers), m_registry(registry)
{ }

Message PublisherInstance::answer(const Message& request)
{
    // The empty request keeps this failure; every other call replaces it.
    Result<Message> result = failure("An empty request cannot be answered.");
    if (!request.empty()) {
        const auto& call = request[0];
        if (call == automation::openCall)
            result = open(request);
        else if (call == automation::activeDocumentCall)
            result = m_publication ? Result<Message>(Message{}) : failure("No publication is open.");
        else if (call == automation::activePrinterCall)
            result = m_publication ? Result<Message>(Message{m_activePrinter}) : failure("No publication is open.");
        else if (call == automation::setActivePrinterCall)
            result = setActivePrinter(request);
        else if (call == automation::printOutCall)
            result = printOut(request);
        else if (call == automation::printOutcomeCall)
            result = printOutcome();
        else if (call == automation::propertyCall)
            result = property(request);
        else if (call == automation::quitCall) {
            // Quit only sets the flag; the server checks it after sending this answer and then
            // stops.
            m_quitRequested = true;
            result = Message{};
        } else
            result = failure("The object has no method \"" + call + "\".");
    }
    // Every result is wrapped: a failure becomes ["error", description], and a success becomes
    // "ok" followed by its values.
    if (!result)
        return {automation::errorAnswer, result.error().description};
    Message answer{automation::okAnswer};
    answer.insert(answer.end(), result.value().begin(), result.value().end());
    return answer;
}

Result<Message> PublisherInstance::open(const Message& request)
{
    TRY_STATUS(expectArguments(request, 4));
    // Only the first of the four arguments, the document's path, is used. A document that cannot
    // be read returns here and leaves the earlier publication and printer as they were.
    auto document = TRY(render::readPublisherDocument(request[1]));
    m_publication = std::move(document);
    // A new publication prints to the first installed printer.
    auto installed = m_printers.installedPrinterNames();
    // When the printer list cannot be read or is empty, the printer is left empty, and a later
    // PrintOut then fails with "No printer is selected".
    m_activePrinter = installed && !installed.value().empty() ? installed.value().front() : std::string();
    return Message{};
}

Status PublisherInstance::requirePublication() const
{
    if (!m_publication)
        return failure("No publication is open.");
    return {};
}

Result<Message> PublisherInstance::setActivePrinter(const Message& request)
{
    TRY_STATUS(expectArguments(request, 1));
    TRY_STATUS(requirePublication());
    // The new printer must be in the installed list; a failure to read that list is passed back as
    // the call's error.
    auto installed = TRY(m_printers.installedPrinterNames());
    if (std::find(installed.begin(), installed.end(), request[1]) == installed.end())
        return failure("The printer \"" + request[1] + "\" is not installed.");
    m_activePrinter = request[1];
    return Message{};
}

Result<Message> PublisherInstance::printOut(const Message& request)
{
    TRY_STATUS(expectArguments(request, 5));
    TRY_STATUS(requirePublication());
    // Arguments 1 to 4 are the first page, the last page, a print-to-file name and the copy count.
    // Only "-1", "-1", "" and "-1" or "1" pass, and argument 5 is not read.
    if (request[1] != "-1" || request[2] != "-1")
        return failure("Only whole publications can be printed (first and last page -1).");
    if (!request[3].empty())
        return failure("Printing to a file is not supported; the job goes to the printer.");
    if (request[4] != "-1" && request[4] != "1")
        return failure("Only one copy can be printed.");

    // Clearing both the waiting job and the outcome makes printOutcome answer "none" until this
    // job has a result. A spooling failure stores its outcome at once, while a spooled job waits
    // for printSpooledJob.
    m_jobStarted = true;
    m_waitingJob.reset();
    m_outcome.reset();
    auto spooled = spoolJob(m_activePrinter, m_printers, m_registry);
    if (auto* job = std::get_if<SpooledJob>(&spooled))
        m_waitingJob = *job;
    else
        m_outcome = std::get<PrintOutcome>(spooled);
    return Message{};
}

void PublisherInstance::printSpooledJob()
{
    // A job waits only after printOut passed requirePublication, so m_publication is present
    // whenever this goes on.
    if (!m_waitingJob)
        return;
    m_outcome = printJob(*m_publication, *m_waitingJob);
    m_waitingJob.reset();
}

Result<Message> PublisherInstance::printOutcome() const
{
    // This answers "none" both before any PrintOut and while a spooled job has no outcome yet.
    if (!m_jobStarted || !m_outcome)
        return Message{"none"};
    // The faces the printer lacked follow the outcome, after their count,
    // one text each; then the pictures it left out.
    Message answer{m_outcome->written ? "written" : "failed", m_outcome->path, m_outcome->reason,
                   std::to_string(m_outcome->missingFaces.size())};
    answer.insert(answer.end(), m_outcome->missingFaces.begin(), m_outcome->missingFaces.end());
    answer.insert(answer.end(), m_outcome->leftOutPictures.begin(), m_outcome->leftOutPictures.end());
    return answer;
}

Result<Message> PublisherInstance::property(const Message& request) const
{
    // Any request without exactly one argument asks for the empty name, which falls through to the
    // failure below.
    const std::string name = request.size() == 2 ? request[1] : "";
    if (name == "name")
        return Message{applicationName};
    if (name == processIdProperty)
        return Message{std::to_string(getpid())};
    return failure("The object has no property \"" + name + "\".");
}

} // namespace zentrope::standin
