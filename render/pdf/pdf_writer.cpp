// Writing a spooled document as a PDF: Qt's PDF writer paints each page at
// its own size into memory, the finishing pass adds the document's
// properties and puts JPEG pictures in their placeholders' place, and the finished bytes replace the file at the target path
// whole, so a failed write (a full disk) never leaves a cut-short PDF or
// costs the one already there.
#include "render/fonts/embedded_fonts.h"
#include "render/painting/page_painter.h"
#include "render/pdf/pdf_printer.h"
#include "render/pdf/pdf_properties.h"
#include "render/pdf/picture_carrying_writer.h"
#include "core/replacing_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>

namespace zentrope::render {
namespace {

// Fine enough that text metrics and hairlines come out as Publisher's.
constexpr int outputDotsPerInch = 1200;

Error cannotWrite(const std::string& path, const std::string& reason)
{
    return failure("\"" + path + "\" cannot be written: " + reason);
}

QPageSize pageSizeOf(const SpooledPage& page)
{
    return QPageSize(QSizeF(page.widthInches, page.heightInches), QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

// The whole PDF of the document, painted page by page.
Result<QByteArray> paintPdf(const SpooledDocument& document, const std::string& pdfPath, PassedPictures& passedPictures)
{
    // The document's own fonts, for this document alone.
    const DocumentFonts documentFonts(document.embeddedFonts());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PictureCarryingPdfWriter writer(&buffer, passedPictures);
    writer.setResolution(outputDotsPerInch);
    writer.setCreator(QStringLiteral("Zentrope"));
    writer.setPageLayout(QPageLayout(pageSizeOf(document.page(0)), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return cannotWrite(pdfPath, "the PDF could not be started.");
    const ChainStarts chainStarts = chainStartsOf(document, writer);
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        const SpooledPage& page = document.page(index);
        if (index > 0) {
            writer.setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF()));
            writer.newPage();
        }
        paintPage(painter, page, chainStarts, &writer);
    }
    painter.end();
    return bytes;
}

// The painted PDF with the document's properties in its Info dictionary,
// XMP metadata and catalog.
Result<std::string> withPropertiesOf(const SpooledDocument& document, const QByteArray& painted, const PassedPictures& passedPictures,
                                     const std::string& pdfPath)
{
    auto finished = withDocumentProperties(std::string_view(painted.constData(), static_cast<std::size_t>(painted.size())),
                                           document.properties(), passedPictures);
    if (!finished)
        return cannotWrite(pdfPath, finished.error().description + ".");
    return finished;
}

// Puts the finished PDF at its path: through a temporary in the same folder,
// every write and the close checked, renamed into place only when complete.
Status writeFinishedPdf(const std::string& bytes, const std::string& pdfPath)
{
    return replaceFileWhole(pdfPath, bytes);
}

} // namespace

Status writePdf(const SpooledDocument& document, const std::string& pdfPath)
{
    if (!QGuiApplication::instance())
        return cannotWrite(pdfPath, "the PDF printer was started without its graphics environment.");
    if (document.pageCount() == 0)
        return cannotWrite(pdfPath, "the document has no page to print.");
    PassedPictures passedPictures;
    const auto painted = TRY(paintPdf(document, pdfPath, passedPictures));
    const auto finished = TRY(withPropertiesOf(document, painted, passedPictures, pdfPath));
    return writeFinishedPdf(finished, pdfPath);
}

} // namespace zentrope::render
