// What the program tells the PDF printer before each job.
#include "export/pdf_printer_settings.h"

namespace zentrope {

Status pointPdfPrinterAt(Registry& registry, const std::string& outputPath)
{
    auto key = TRY(registry.createKey(pdfPrinterKey));
    auto written = registry.setStringValue(key, "OutputFile", outputPath);
    if (written.ok())
        written = registry.setStringValue(key, "BypassSaveAs", "1");
    auto closed = registry.closeKey(key);
    TRY_STATUS(written);
    return closed;
}

} // namespace zentrope
