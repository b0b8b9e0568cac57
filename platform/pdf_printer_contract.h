// What the program and the PDF printer agree on: the printer's name and port,
// and the registry key and values through which each job is given its target.
#pragma once

namespace zentrope {

/// The PDF printer's name: the printer a publication is switched to, the last
/// component of its registry key, and the name looked for among the
/// installed printers. Always compared exactly.
inline constexpr const char* pdfPrinterName = "Kestrelon PDF Writer";

/// The port the PDF printer is installed on.
inline constexpr const char* pdfPrinterPort = "CPW2:";

/// The registry key, under the current user's root, holding the job settings.
inline constexpr const char* pdfPrinterRegistryKey = "Software\\Kestrelon PDF Writer";

/// The full path of the PDF file the next job is written to.
inline constexpr const char* outputFileValue = "OutputFile";

/// "1": write the job without asking for a file name.
inline constexpr const char* bypassSaveAsValue = "BypassSaveAs";

/// The ProgID of the Publisher application class.
inline constexpr const char* publisherProgId = "Publisher.Application";

} // namespace zentrope
