// One worker of zentrope-convert.
#include "convert/conversion_worker.h"

#include "export/document_failure.h"
#include "export/pdf_printer_settings.h"
#include "platform/pdf_printer_contract.h"

#include <cstdlib>

namespace zentrope {

ConversionWorker::ConversionWorker(Automation& automation, Registry& registry, Printers& printers, InstanceLimits limits)
    : m_automation(automation), m_registry(registry), m_printers(printers), m_limits(std::move(limits))
{ }

Status ConversionWorker::convert(const ConversionJob& job)
{
    if (!m_application)
        m_documentsThroughInstance = 0;
    ++m_documentsThroughInstance;
    m_leftOutPictures.clear();
    auto status = convertThroughInstance(job);
    retireInstancePastItsLimits();
    return status;
}

Status ConversionWorker::convertThroughInstance(const ConversionJob& job)
{
    if (auto opened = openDocument(job); !opened) {
        // A document the instance cannot read leaves it as it was: it is kept
        // for the next document, which a fresh instance would make pay its
        // start-up and font set-up again, unless it no longer answers.
        if (m_application && !m_application->property("name"))
            m_application.reset();
        return failure(documentFailure(job.source, opened.error().description));
    }
    auto status = printThroughInstance(job);
    if (status.ok())
        status = waitForPdf(job);
    if (!status.ok()) {
        // A failed print may have left the instance dead or confused; the
        // next document gets a fresh one.
        m_application.reset();
        return failure(documentFailure(job.source, status.error().description));
    }
    return {};
}

void ConversionWorker::retireInstancePastItsLimits()
{
    if (!m_application)
        return;
    bool retire = m_documentsThroughInstance >= m_limits.documents;
    if (!retire && m_limits.residentBytesOf) {
        if (!m_instanceProcess) {
            auto pid = m_application->property(processIdProperty);
            m_instanceProcess = pid ? static_cast<pid_t>(std::atoi(pid.value().c_str())) : 0;
        }
        if (*m_instanceProcess > 0) {
            auto resident = m_limits.residentBytesOf(*m_instanceProcess);
            retire = resident && *resident > m_limits.residentBytes;
        }
    }
    if (retire) {
        // Quitting lets the instance end by itself; releasing the reference
        // ends one that does not.
        (void)m_application->quit();
        m_application.reset();
    }
}

Status ConversionWorker::openDocument(const ConversionJob& job)
{
    if (!m_application) {
        m_application = TRY(m_automation.createObject(publisherProgId));
        m_instanceProcess.reset();
    }
    return m_application->open(job.source, false, true, 1);
}

Status ConversionWorker::printThroughInstance(const ConversionJob& job)
{
    auto publication = TRY(m_application->activeDocument());
    {
        // The printer's settings are shared by every program of the user:
        // they must stay this job's until the printer has taken them.
        auto lock = TRY(m_printers.lockPrinterSettings());
        TRY_STATUS(pointPdfPrinterAt(m_registry, job.output));
        TRY_STATUS(publication->setActivePrinter(pdfPrinterName));
        TRY_STATUS(publication->printOut(-1, -1, "", -1, true));
    }
    return {};
}

Status ConversionWorker::waitForPdf(const ConversionJob& job)
{
    for (;;) {
        auto outcome = TRY(m_application->waitForPrintOutcome(std::chrono::milliseconds(250)));
        if (!outcome)
            continue;
        m_missingFaces.insert(outcome->missingFaces.begin(), outcome->missingFaces.end());
        if (!outcome->written)
            return failure(outcome->reason);
        if (outcome->path != job.output)
            return failure("the printer wrote \"" + outcome->path + "\" instead of \"" + job.output + "\"");
        m_leftOutPictures = outcome->leftOutPictures;
        return {};
    }
}

} // namespace zentrope
