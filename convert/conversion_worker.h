// One worker of zentrope-convert: converts documents one after another
// through a Publisher instance of its own, which it keeps for the next
// document and replaces when it dies or a print fails, after a number of
// documents, and when its memory grows past a limit.
#pragma once

#include "platform/automation.h"
#include "platform/printers.h"
#include "platform/registry.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zentrope {

/// A document and the PDF it becomes.
struct ConversionJob {
    std::string source;
    std::string output;
};

/// When a worker replaces its instance although it still works: a long-lived
/// process only grows (fonts, caches, fragments), and a fresh one costs a
/// start-up.
struct InstanceLimits {
    int documents = 300;                    ///< documents through one instance
    long long residentBytes = 3072LL << 20; ///< checked between documents
    /// Reads a process's resident memory; none when it cannot be read.
    std::function<std::optional<long long>(pid_t)> residentBytesOf;
};

class ConversionWorker {
public:
    ConversionWorker(Automation& automation, Registry& registry, Printers& printers, InstanceLimits limits = {});
    /// Workers that own their platform objects are ended through this class.
    virtual ~ConversionWorker() = default;

    /// Converts one document; the error names the document and the reason.
    Status convert(const ConversionJob& job);

    /// Whether the worker keeps a stand-in instance for its next document.
    bool holdsInstance() const { return static_cast<bool>(m_application); }

    /// The fonts the printer lacked for the documents converted so far.
    const std::set<std::string>& missingFaces() const { return m_missingFaces; }

    /// The pictures the last document's PDF was written without, as they
    /// could not be decoded, each named with its page.
    const std::vector<std::string>& leftOutPictures() const { return m_leftOutPictures; }

private:
    Status convertThroughInstance(const ConversionJob& job);
    Status openDocument(const ConversionJob& job);
    Status printThroughInstance(const ConversionJob& job);
    Status waitForPdf(const ConversionJob& job);
    void retireInstancePastItsLimits();

    Automation& m_automation;
    Registry& m_registry;
    Printers& m_printers;
    InstanceLimits m_limits;
    ApplicationReference m_application;
    int m_documentsThroughInstance = 0;
    std::optional<pid_t> m_instanceProcess;
    std::set<std::string> m_missingFaces;
    std::vector<std::string> m_leftOutPictures;
};

} // namespace zentrope
