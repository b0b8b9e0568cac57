// What the program tells the PDF printer before each job.
#include "export/pdf_printer_settings.h"

#include "platform/pdf_printer_contract.h"

namespace zentrope {

Status pointPdfPrinterAt(Registry& registry, const std::string& outputPath)
{
    auto key = TRY(registry.createKey(pdfPrinterRegistryKey));
    Status results[] = {
        registry.setStringValue(key, outputFileValue, outputPath),
        registry.setStringValue(key, bypassSaveAsValue, "1"),
        registry.closeKey(key),
    };
    for (auto& result : results) {
        if (!result.ok())
            return result;
    }
    return {};
}

} // namespace zentrope
