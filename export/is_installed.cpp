// The environment checks.
#include "export/is_installed.h"

#include "platform/pdf_printer_contract.h"

#include <algorithm>

namespace zentrope {

static constexpr const char* crlf = "\r\n";

void CheckPublisherInstalled(Platform& platform)
{
    auto app = platform.automation.createObject(publisherProgId);
    const bool obtained = app.ok() && app.value() != nullptr;
    if (!obtained)
        platform.dialogs.messageBox("Publisher is not installed on this computer. You need to have it installed to use "
                                    "this software without error.",
                                    MessageButtons::Ok, MessageIcon::None);
    // Leaving this scope releases the object; Quit is not called.
}

std::string pdfPrinterMissingMessage()
{
    std::string message;
    message += pdfPrinterName;
    message += " is not installed. Please follow these instructions:";
    message += crlf;
    message += crlf;
    message += "1) Go to Control Panel -> Printers and Faxes to add a local printer.";
    message += crlf;
    message += "2) Choose ''CPW2: (";
    message += pdfPrinterName;
    message += ")'' on Select a Printer Port dialog box, click Next.";
    message += crlf;
    message += "3) Choose a Postscript printer (e.g. HP Color LaserJet PS), click Next.";
    message += crlf;
    message += "4) Enter ";
    message += pdfPrinterName;
    message += " as Printer name, click Next -> Finish.";
    return message;
}

Status CheckPdfPrinterInstalled(Platform& platform)
{
    auto names = TRY(platform.printers.installedPrinterNames());
    if (std::find(names.begin(), names.end(), pdfPrinterName) == names.end())
        platform.dialogs.messageBox(pdfPrinterMissingMessage(), MessageButtons::Ok, MessageIcon::None);
    return {};
}

bool IsPublisherRunning(Platform& platform)
{
    auto app = platform.automation.getObject(publisherProgId);
    if (!app || !app.value())
        return false;
    auto name = app.value()->property("name");
    return name && name.value() == "Microsoft Publisher";
}

bool WarnIfPublisherOpen(Platform& platform)
{
    if (!IsPublisherRunning(platform))
        return false;
    const std::string question = std::string("Publisher may be open. It is recommended that you close Publisher first.") + crlf + crlf
        + "Would you like to proceed anyway?";
    return platform.dialogs.messageBox(question, MessageButtons::YesNo, MessageIcon::None) == MessageAnswer::No;
}

} // namespace zentrope
