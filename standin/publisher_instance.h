// One Publisher application instance: its active publication, the
// publication's printer and the last print job, answering the automation
// calls one request at a time.
#pragma once

#include "platform/linux/message_channel.h"
#include "render/model/spooled_document.h"
#include "platform/printers.h"
#include "standin/pdf_writer_printer.h"
#include "platform/registry.h"

#include <optional>

namespace zentrope::standin {

class PublisherInstance {
public:
    PublisherInstance(Printers& printers, Registry& registry);

    /// Answers one request: ["ok", values...] or ["error", description].
    Message answer(const Message& request);

    /// Prints the job spooled by the last PrintOut, if it is still waiting.
    void printSpooledJob();

    bool quitRequested() const { return m_quitRequested; }

private:
    Result<Message> open(const Message& request);
    Result<Message> printOut(const Message& request);
    Result<Message> setActivePrinter(const Message& request);
    Result<Message> printOutcome() const;
    Result<Message> property(const Message& request) const;
    Status requirePublication() const;

    Printers& m_printers;
    Registry& m_registry;
    std::optional<render::SpooledDocument> m_publication;
    std::string m_activePrinter;
    std::optional<SpooledJob> m_waitingJob;
    std::optional<PrintOutcome> m_outcome;
    bool m_jobStarted = false;
    bool m_quitRequested = false;
};

} // namespace zentrope::standin
