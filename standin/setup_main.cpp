// zentrope-setup: registers, for the current user, the Publisher stand-in
// beside this program in the ProgID table and the printer "Kestrelon PDF
// Writer" in the printer list. Running it again changes nothing.
//
//   zentrope-setup                  register both
//   zentrope-setup readd-printer    remove the printer and add it again
#include "platform/linux/printer_list.h"
#include "platform/linux/progid_table.h"
#include "platform/linux/stand_in_location.h"
#include "platform/pdf_printer_contract.h"

#include <cstdio>
#include <string>

using namespace zentrope;

static const char* usage = "Usage: zentrope-setup [readd-printer]\n"
                           "  (no command)    register the Publisher stand-in and the PDF printer for this user\n"
                           "  readd-printer   remove the PDF printer and add it again\n";

static Status registerStandIn()
{
    auto standIn = TRY(standInBesideThisProgram());
    TRY_STATUS(ProgIdTable().registerServer(publisherProgId, standIn));
    std::printf("Registered \"%s\" as %s\n", publisherProgId, standIn.c_str());
    return {};
}

static Status installPdfPrinter()
{
    TRY_STATUS(PrinterList().install(pdfPrinterName, pdfPrinterPort));
    std::printf("Installed the printer \"%s\" on %s\n", pdfPrinterName, pdfPrinterPort);
    return {};
}

static Status removePdfPrinter()
{
    TRY_STATUS(PrinterList().remove(pdfPrinterName));
    std::printf("Removed the printer \"%s\"\n", pdfPrinterName);
    return {};
}

static int finish(const Status& status)
{
    if (status)
        return 0;
    std::fprintf(stderr, "zentrope-setup: %s\n", status.error().description.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc > 2 || command == "--help" || command == "-h") {
        std::fputs(usage, argc > 2 ? stderr : stdout);
        return argc > 2 ? 2 : 0;
    }
    if (command.empty()) {
        auto registered = registerStandIn();
        return finish(registered ? installPdfPrinter() : registered);
    }
    if (command == "readd-printer") {
        auto removed = removePdfPrinter();
        return finish(removed ? installPdfPrinter() : removed);
    }
    std::fputs(usage, stderr);
    return 2;
}
