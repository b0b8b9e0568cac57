// Measures one document through the real stand-ins: a new instance, Open,
// the printer's registry values, PrintOut and the printer's word that the PDF
// is written, then Quit. Prints the milliseconds taken and the stand-in's
// peak memory. A benchmark, run by hand: print-document-benchmark DOC PDF
#include "platform/linux/file_registry.h"
#include "platform/linux/stand_in_automation.h"
#include "platform/pdf_printer_contract.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

using namespace zentrope;

static Status printDocument(const std::string& document, const std::string& pdf)
{
    StandInAutomation automation;
    FileRegistry registry;
    auto app = TRY(automation.createObject(publisherProgId));
    TRY_STATUS(app->open(document, false, true, 1));
    auto key = TRY(registry.createKey(pdfPrinterRegistryKey));
    TRY_STATUS(registry.setStringValue(key, outputFileValue, pdf));
    TRY_STATUS(registry.setStringValue(key, bypassSaveAsValue, "1"));
    TRY_STATUS(registry.closeKey(key));
    auto publication = TRY(app->activeDocument());
    TRY_STATUS(publication->setActivePrinter(pdfPrinterName));
    TRY_STATUS(publication->printOut(-1, -1, "", -1, true));
    for (;;) {
        auto outcome = TRY(app->waitForPrintOutcome(std::chrono::seconds(1)));
        if (outcome && !outcome->written)
            return failure(outcome->reason);
        if (outcome)
            break;
    }
    return app->quit();
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: print-document-benchmark DOCUMENT PDF\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const auto printed = printDocument(argv[1], argv[2]);
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    if (!printed) {
        std::fprintf(stderr, "%s\n", printed.error().description.c_str());
        return 1;
    }
    rusage standIn{};
    getrusage(RUSAGE_CHILDREN, &standIn);
    std::printf("%.1f ms, stand-in peak %ld kB\n", elapsed.count(), standIn.ru_maxrss);
    return 0;
}
