// Converting a written document to a PDF with the PDF printer's library.
#include "tests/roundtrip/conversion.h"

#include "render/joining/publisher_reader.h"
#include "render/pdf/pdf_printer.h"

namespace zentrope::roundtrip {

Result<std::string> convertToPdf(const mkpub::Document& document, const std::string& folder, const mkpub::WriteOptions& options)
{
    const std::string publisherPath = folder + "/document.pub";
    const std::string pdfPath = folder + "/document.pdf";
    TRY_STATUS(mkpub::writeDocument(document, publisherPath, options));
    const render::SpooledDocument spooled = TRY(render::readPublisherDocument(publisherPath));
    TRY_STATUS(render::writePdf(spooled, pdfPath));
    return pdfPath;
}

} // namespace zentrope::roundtrip
