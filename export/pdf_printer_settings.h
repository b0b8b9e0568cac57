// What the program tells the PDF printer before each job, through the
// registry values the printer reads when the job is spooled.
#pragma once

#include "platform/registry.h"

#include <string>

namespace zentrope {

/// Writes `OutputFile` = the PDF's path and `BypassSaveAs` = "1" under the
/// printer's key, creating it as needed, and closes the key. Every call is
/// made even when an earlier one failed; the first failure is returned.
Status pointPdfPrinterAt(Registry& registry, const std::string& outputPath);

} // namespace zentrope
