// Writing a spooled document as a PDF: our paint engine paints each page at
// its own size into a PDF held by libqpdf, which writes it whole with the
// document's properties; the finished bytes replace the file at the target
// path whole, so a failed write (a full disk) never leaves a cut-short PDF
// or costs the one already there.
#include "render/fonts/embedded_fonts.h"
#include "render/painting/page_painter.h"
#include "render/pdf/pdf_document.h"
#include "render/pdf/pdf_printer.h"
#include "render/pictures/left_out_pictures.h"
#include "core/replacing_file.h"

#include <QGuiApplication>
#include <QPainter>

namespace zentrope::render {
namespace {

// Fine enough that text metrics and hairlines come out as Publisher's.
constexpr int outputDotsPerInch = 1200;

Error cannotWrite(const std::string& path, const std::string& reason)
{
    return failure("\"" + path + "\" cannot be written: " + reason);
}

QSizeF pageInches(const SpooledPage& page)
{
    return {page.widthInches, page.heightInches};
}

// The whole PDF of the document, painted page by page.
Result<std::string> paintPdf(const SpooledDocument& document, const std::string& pdfPath, std::vector<std::string>& leftOutPictures)
{
    // The document's own fonts, for this document alone.
    const DocumentFonts documentFonts(document.embeddedFonts());
    PdfDocument pdf(pageInches(document.page(0)), outputDotsPerInch);
    QPainter painter;
    if (!painter.begin(&pdf))
        return cannotWrite(pdfPath, "the PDF could not be started.");
    const ChainStarts chainStarts = chainStartsOf(document, pdf);
    // Every item painted is marked, for a tagged PDF.
    StructureTree structure;
    ContentTagger tagger(structure, pdf);
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        const SpooledPage& page = document.page(index);
        if (index > 0)
            pdf.newPage(pageInches(page));
        tagger.startPage(index, page.heightInches * 72, outputDotsPerInch);
        paintPage(painter, page, chainStarts, &pdf, &tagger);
        for (const std::string& picture : takeLeftOutPictures())
            leftOutPictures.push_back("page " + std::to_string(index + 1) + ": " + picture);
    }
    painter.end();
    auto finished = pdf.finish(document.properties(), &structure);
    if (!finished)
        return cannotWrite(pdfPath, finished.error().description + ".");
    return finished;
}

} // namespace

Status writePdf(const SpooledDocument& document, const std::string& pdfPath, std::vector<std::string>* leftOutPictures)
{
    if (!QGuiApplication::instance())
        return cannotWrite(pdfPath, "the PDF printer was started without its graphics environment.");
    if (document.pageCount() == 0)
        return cannotWrite(pdfPath, "the document has no page to print.");
    // What a page before this document left noted is not this document's.
    (void)takeLeftOutPictures();
    std::vector<std::string> leftOut;
    const auto finished = TRY(paintPdf(document, pdfPath, leftOut));
    TRY_STATUS(replaceFileWhole(pdfPath, finished));
    if (leftOutPictures)
        *leftOutPictures = std::move(leftOut);
    return {};
}

} // namespace zentrope::render
