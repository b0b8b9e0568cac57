// One worker of zentrope-convert: converts documents one after another
// through a Publisher instance of its own, which it keeps for the next
// document and replaces when it dies or a print fails.
#pragma once

#include "platform/automation.h"
#include "platform/printers.h"
#include "platform/registry.h"

#include <set>
#include <string>

namespace zentrope {

/// A document and the PDF it becomes.
struct ConversionJob {
    std::string source;
    std::string output;
};

class ConversionWorker {
public:
    ConversionWorker(Automation& automation, Registry& registry, Printers& printers);

    /// Converts one document; the error names the document and the reason.
    Status convert(const ConversionJob& job);

    /// The fonts the printer lacked for the documents converted so far.
    const std::set<std::string>& missingFaces() const { return m_missingFaces; }

private:
    Status openDocument(const ConversionJob& job);
    Status printThroughInstance(const ConversionJob& job);
    Status waitForPdf(const ConversionJob& job);

    Automation& m_automation;
    Registry& m_registry;
    Printers& m_printers;
    ApplicationReference m_application;
    std::set<std::string> m_missingFaces;
};

} // namespace zentrope
