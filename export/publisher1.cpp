// Printing one Publisher document to the PDF printer.
#include "export/publisher1.h"

#include "export/pdf_printer_settings.h"
#include "platform/pdf_printer_contract.h"
#include "report/error_report.h"
#include "report/locations.h"

namespace zentrope {

Result<ApplicationReference> OpenPublisherDocument(Platform& platform, const std::string& path)
{
    auto app = TRY(platform.automation.createObject(publisherProgId));
    platform.window.setPointer(MousePointer::Hourglass);
    TRY_STATUS(app->open(path, false, true, 1));
    platform.window.setPointer(MousePointer::Hourglass);
    return app;
}

// The application's active publication, taken for one step.
static Result<std::unique_ptr<Publication>> activeDocumentOf(const ApplicationReference& app)
{
    if (!app)
        return failure("Object variable not set: there is no Publisher application.");
    return app->activeDocument();
}

bool PrintPDFByAppAndFilename(Platform& platform, const ApplicationReference& app, const std::string& outputPath)
{
    GuardedProcedure procedure(platform.dialogs, location::PrintPDFByAppAndFilename);
    // Without the lock another program's job could take this job's target,
    // or this one another's: the document is reported and not printed.
    auto settingsLock = procedure.value<std::unique_ptr<PrinterSettingsLock>>(100, [&] { return platform.printers.lockPrinterSettings(); });
    if (!settingsLock)
        return false;

    // Steps 100 to 110: the printer's job settings; their results are not examined.
    (void)pointPdfPrinterAt(platform.registry, outputPath);

    const auto previousPrinter = procedure.value<std::string>(112, [&]() -> Result<std::string> {
        auto publication = TRY(activeDocumentOf(app));
        return publication->activePrinter();
    });
    procedure.step(114, [&]() -> Status {
        auto publication = TRY(activeDocumentOf(app));
        return publication->setActivePrinter(pdfPrinterName);
    });
    platform.window.setPointer(MousePointer::Hourglass); // 116
    bool printed = false;
    procedure.step(126, [&]() -> Status {
        auto publication = TRY(activeDocumentOf(app));
        TRY_STATUS(publication->printOut(-1, -1, "", -1, true));
        printed = true;
        return {};
    });
    settingsLock->reset();                               // the job has its target: others may write theirs
    platform.window.setPointer(MousePointer::Hourglass); // 128
    platform.window.setPointer(MousePointer::Hourglass); // 130
    procedure.step(132, [&]() -> Status {
        auto publication = TRY(activeDocumentOf(app));
        return publication->setActivePrinter(previousPrinter.value_or(""));
    });
    return printed;
}

} // namespace zentrope
