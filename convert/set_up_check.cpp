// Whether this user's account is set up for converting.
#include "convert/set_up_check.h"

#include "platform/linux/printer_list.h"
#include "platform/linux/progid_table.h"
#include "platform/pdf_printer_contract.h"

#include <algorithm>

namespace zentrope {

// Each failure ends with the same pointer to zentrope-setup, whichever part is missing.
static Error notSetUp(const std::string& what)
{
    return failure(what + " Run zentrope-setup (beside zentrope-convert) once to set up this account.");
}

Status checkConversionSetUp()
{
    if (auto server = ProgIdTable().serverOf(publisherProgId); !server)
        return notSetUp("\"" + std::string(publisherProgId) + "\" is not installed: " + server.error().description + ".");
    auto printers = PrinterList().installedPrinterNames();
    if (!printers)
        return notSetUp(printers.error().description);
    const auto& names = printers.value();
    // Only the exact printer name counts; a name differing in case is not found.
    if (std::find(names.begin(), names.end(), pdfPrinterName) == names.end())
        return notSetUp("The printer \"" + std::string(pdfPrinterName) + "\" is not installed.");
    return {};
}

} // namespace zentrope
