// A PDF being painted: the paint device our painters draw on (its pages
// each of their own size, at a fixed resolution), the JPEG pictures it
// carries as they are, and the sections a tagged PDF marks. finish writes
// the whole file through libqpdf: its fonts, properties and XMP metadata.
#pragma once

#include "render/model/document_properties.h"
#include "render/painting/marked_content.h"
#include "render/pdf/passed_pictures.h"
#include "render/pictures/passed_picture_sink.h"
#include "render/structure/structure_tree.h"
#include "core/result.h"

#include <QPaintDevice>
#include <QSizeF>

#include <memory>
#include <string>

class QPDF;

namespace zentrope::render {

class PdfPaintEngine;

class PdfDocument : public QPaintDevice, public PassedPictureSink, public MarkedContentSink {
public:
    /// A document whose first page has this size in inches, painted in
    /// device pixels of dotsPerInch.
    PdfDocument(QSizeF firstPageInches, int dotsPerInch);
    ~PdfDocument() override;

    /// Ends the page being painted and starts one of this size (the painter
    /// stays active).
    void newPage(QSizeF pageInches);

    /// The finished PDF's bytes, with properties' Info and XMP metadata and
    /// language, tagged with structure where given (its content marked
    /// while painting); call after the painter has ended. Fails with the
    /// first thing that could not be written.
    Result<std::string> finish(const DocumentProperties& properties, const StructureTree* structure = nullptr);

    QPaintEngine* paintEngine() const override;
    QImage placeholderFor(const QByteArray& data) override;
    void beginTaggedContent(std::string_view type, int markedContentId) override;
    void beginArtifact() override;
    void endMarkedContent() override;
    std::size_t addLinkAnnotation(const QRectF& rectangle, std::string_view address) override;
    void setLinkTextMarker(LinkTextMarker* marker) override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_pageInches;
    const int m_dotsPerInch;
    PassedPictures m_passedPictures;
    std::unique_ptr<QPDF> m_pdf;
    std::unique_ptr<PdfPaintEngine> m_engine;
};

} // namespace zentrope::render
