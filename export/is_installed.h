// The checks on the environment the export needs: whether Publisher can be
// started, whether the PDF printer is installed, and whether a Publisher is
// already running when an export is about to start.
#pragma once

#include "platform/platform.h"

namespace zentrope {

/// Tells the user when no Publisher application can be created. The object
/// created for the test is released at once, without Quit.
void CheckPublisherInstalled(Platform& platform);

/// Tells the user, with set-up instructions, when no installed printer is
/// named exactly "Kestrelon PDF Writer". Fails when the printers cannot be
/// listed.
Status CheckPdfPrinterInstalled(Platform& platform);

/// The text of the missing-printer message.
std::string pdfPrinterMissingMessage();

/// Whether a running Publisher answers to the name "Microsoft Publisher";
/// any failure counts as not running.
bool IsPublisherRunning(Platform& platform);

/// Asks whether to go on when a Publisher is running; true: the export run
/// must not start.
bool WarnIfPublisherOpen(Platform& platform);

} // namespace zentrope
