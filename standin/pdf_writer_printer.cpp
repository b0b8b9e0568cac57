// The PDF printer.
#include "standin/pdf_writer_printer.h"

#include "platform/pdf_printer_contract.h"
#include "render/fonts/standin_choice.h"
#include "render/pdf/pdf_printer.h"

#include <algorithm>

namespace zentrope::standin {

static PrintOutcome failedJob(std::string target, std::string reason)
{
    // A failed outcome has no missing faces and no left-out pictures; its path is set only once a
    // target has been read.
    return PrintOutcome{false, std::move(target), std::move(reason), {}, {}};
}

std::variant<SpooledJob, PrintOutcome> spoolJob(const std::string& printerName, Printers& printers, Registry& registry)
{
    if (printerName.empty())
        return failedJob("", "No printer is selected for the publication.");
    auto installed = printers.installedPrinterNames();
    if (!installed)
        return failedJob("", installed.error().description);
    const auto& names = installed.value();
    // The checks run in a fixed order: no name, an unreadable printer list, a printer that is not
    // installed, and then any printer other than the PDF one. The first check that fails decides
    // the reason.
    if (std::find(names.begin(), names.end(), printerName) == names.end())
        return failedJob("", "The printer \"" + printerName + "\" is not installed.");
    if (printerName != pdfPrinterName)
        return failedJob(
            "", "The printer \"" + printerName + "\" cannot print here: only \"" + std::string(pdfPrinterName) + "\" is connected.");

    auto target = registry.readStringValue(pdfPrinterRegistryKey, outputFileValue);
    if (!target || target.value().empty())
        return failedJob(
            "", "\"" + std::string(pdfPrinterName) + "\" has no file to write to: the registry value " + outputFileValue + " is not set.");
    // A target counts as a full path only when it begins with "/"; a relative name such as
    // "out.pdf" is refused and named in the outcome.
    if (target.value()[0] != '/')
        return failedJob(target.value(),
                         "\"" + std::string(pdfPrinterName) + "\" cannot write to \"" + target.value()
                             + "\": OutputFile must be a full path.");
    auto bypass = registry.readStringValue(pdfPrinterRegistryKey, bypassSaveAsValue);
    // Only the exact text "1" passes; a missing value or any other text, such as "true", fails the
    // job.
    if (!bypass || bypass.value() != "1")
        return failedJob(target.value(),
                         "\"" + std::string(pdfPrinterName)
                             + "\" would have to ask for a file name (BypassSaveAs is not \"1\"), and "
                               "there is no one to ask.");
    // The target is copied into the job now, so registry changes after spooling do not change
    // where printJob writes.
    return SpooledJob{target.value()};
}

PrintOutcome printJob(const render::SpooledDocument& document, const SpooledJob& job)
{
    std::vector<std::string> leftOutPictures;
    const Status written = render::writePdf(document, job.target, &leftOutPictures);
    PrintOutcome outcome = written ? PrintOutcome{true, job.target, "", {}, std::move(leftOutPictures)}
                                   : failedJob(job.target, written.error().description);
    // The fonts the renderer lacked are attached whether or not the PDF was written.
    outcome.missingFaces = render::takeLackedFaces();
    return outcome;
}

} // namespace zentrope::standin
