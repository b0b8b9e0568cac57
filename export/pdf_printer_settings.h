// What the program tells the PDF printer before each job: its name, the
// registry key its settings live under, and the two values it reads there.
#pragma once

#include "platform/registry.h"

#include <string>

namespace zentrope {

inline constexpr const char* publisherProgId = "Publisher.Application";
inline constexpr const char* pdfPrinterName = "Kestrelon PDF Writer";
inline const std::string pdfPrinterKey = std::string("Software\\") + pdfPrinterName;

/// Writes `OutputFile` = the PDF's path and `BypassSaveAs` = "1" under the
/// printer's key, creating it as needed, and closes the key.
Status pointPdfPrinterAt(Registry& registry, const std::string& outputPath);

} // namespace zentrope
