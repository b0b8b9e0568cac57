/*
 * Acts as a paint device whose engine writes pages into a QPDF held here, answering Qt's metric
 * queries from the current page's inch size and fixed resolution. The engine finds passed JPEGs
 * through a callback on this object's PassedPictures, and marked-content and link calls go
 * straight to it. finish closes the last page, adds properties and the structure tree, and
 * serialises with QPDFWriter.
 */
#include "render/pdf/pdf_document.h"

#include "render/pdf/pdf_paint_engine.h"
#include "render/pdf/pdf_properties.h"
#include "render/pdf/pdf_structure.h"

#include <qpdf/QPDFWriter.hh>

#include <climits>
#include <cmath>
#include <exception>

namespace zentrope::render {
namespace {

constexpr double pointsPerInch = 72;
constexpr double millimetresPerInch = 25.4;

} // namespace

PdfDocument::PdfDocument(QSizeF firstPageInches, int dotsPerInch)
    : m_pageInches(firstPageInches), m_dotsPerInch(dotsPerInch), m_pdf(std::make_unique<QPDF>())
{
    m_pdf->emptyPDF();
    m_engine
        = std::make_unique<PdfPaintEngine>(*m_pdf, dotsPerInch, [this](qint64 cacheKey) { return m_passedPictures.pictureOf(cacheKey); });
    // The engine takes page sizes in points: 8.5 by 11 inches gives 612 by 792.
    m_engine->startPage(m_pageInches * pointsPerInch);
}

// Defined here, where PdfPaintEngine and QPDF are complete as unique_ptr's deleter needs; the
// engine, declared last, is destroyed before the QPDF and pictures its callback uses.
PdfDocument::~PdfDocument() = default;

void PdfDocument::newPage(QSizeF pageInches)
{
    m_pageInches = pageInches;
    m_engine->startPage(m_pageInches * pointsPerInch);
}

QPaintEngine* PdfDocument::paintEngine() const
{
    return m_engine.get();
}

QImage PdfDocument::placeholderFor(const QByteArray& data)
{
    return m_passedPictures.placeholderFor(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
}

void PdfDocument::beginTaggedContent(std::string_view type, int markedContentId)
{
    m_engine->beginTaggedContent(type, markedContentId);
}

void PdfDocument::beginArtifact()
{
    m_engine->beginArtifact();
}

void PdfDocument::endMarkedContent()
{
    m_engine->endMarkedContent();
}

std::size_t PdfDocument::addLinkAnnotation(const QRectF& rectangle, std::string_view address)
{
    return m_engine->addLinkAnnotation(rectangle, address);
}

void PdfDocument::setLinkTextMarker(LinkTextMarker* marker)
{
    m_engine->setLinkTextMarker(marker);
}

int PdfDocument::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        // Pixel sizes follow the current page, so they change after newPage: 8.5 inches at 300 dpi
        // gives 2550.
        return static_cast<int>(std::lround(m_pageInches.width() * m_dotsPerInch));
    case PdmHeight:
        return static_cast<int>(std::lround(m_pageInches.height() * m_dotsPerInch));
    case PdmWidthMM:
        return static_cast<int>(std::lround(m_pageInches.width() * millimetresPerInch));
    case PdmHeightMM:
        return static_cast<int>(std::lround(m_pageInches.height() * millimetresPerInch));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

Result<std::string> PdfDocument::finish(const DocumentProperties& properties, const StructureTree* structure)
{
    // The page open since the constructor or the last newPage is ended before the engine finishes.
    m_engine->endPage();
    TRY_STATUS(m_engine->finish());
    try {
        addDocumentProperties(*m_pdf, properties);
        if (structure) {
            // The pages go to the structure tree in the page tree's order.
            const std::vector<QPDFObjectHandle> pages = m_pdf->getRoot().getKey("/Pages").getKey("/Kids").getArrayAsVector();
            addStructureTree(*m_pdf, *structure, pages, m_engine->annotations());
        }
        QPDFWriter writer(*m_pdf);
        writer.setOutputMemory();
        // No object streams: the page tree stays readable as plain text, as
        // the converter's manifest reads the page count (convert/
        // pdf_page_count.h); they would save under 1% of the bytes.
        writer.setObjectStreamMode(qpdf_o_disable);
        // The streams come compressed already; the writer compresses only the
        // ones it makes.
        writer.setCompressStreams(true);
        // Existing streams are not decoded, so the engine's compressed streams are written as they
        // are.
        writer.setDecodeLevel(qpdf_dl_none);
        // The file ID is derived from the content instead of varying from run to run.
        writer.setDeterministicID(true);
        writer.setMinimumPDFVersion("1.7"); // soft masks, OpenType fonts
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception& error) {
        // qpdf reports failures as exceptions; each becomes a failed Result carrying its message.
        return failure(std::string("the PDF could not be written: ") + error.what());
    }
}

} // namespace zentrope::render
