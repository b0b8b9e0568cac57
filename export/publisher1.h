// Printing one Publisher document to the PDF printer: open it in a new
// Publisher instance, point the printer at the target file through the
// registry, switch the publication to the printer, print, and give the
// publication its previous printer back.
#pragma once

#include "platform/platform.h"

#include <string>

namespace zentrope {

/// The location text of PrintPDFByAppAndFilename's error reports.
inline constexpr const char* printPdfLocation = "in Quorvane2021/08/31.Publisher1.PrintPDFByAppAndFilename ";

/// Creates a Publisher application and opens the document in it; the caller
/// owns (and quits) the returned application. Any failure is passed on.
Result<ApplicationReference> OpenPublisherDocument(Platform& platform, const std::string& path);

/// Writes OutputFile and BypassSaveAs, prints the active publication on the
/// PDF printer and restores its printer. Each failing step is reported and
/// the next one runs; registry failures are not examined. The printer's
/// settings stay locked from their writing until the job is spooled, so no
/// other program or worker can redirect it; when the lock cannot be had
/// (another program holds it past its deadline), that is reported at line
/// 100 and nothing is printed. True when the print job was
/// handed to the printer: only then will the printer give word of it.
bool PrintPDFByAppAndFilename(Platform& platform, const ApplicationReference& app, const std::string& outputPath);

} // namespace zentrope
