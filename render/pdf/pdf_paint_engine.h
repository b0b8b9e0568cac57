// Our PDF paint engine: what a QPainter draws becomes PDF content through
// libqpdf's object model. Paths are filled and stroked as vectors, linear
// and radial gradients as shadings, pattern and texture brushes as tiling
// patterns, pictures as image objects (pdf_images.h), text as glyph runs in
// embedded subset fonts (pdf_fonts.h). Each page's content stream keeps its
// clip in a group of its own, so that marked-content sections can open and
// close between drawn items without breaking the nesting of q/Q and BDC/EMC.
#pragma once

#include "render/painting/marked_content.h"
#include "render/pdf/pdf_content.h"
#include "render/pdf/pdf_fonts.h"
#include "render/pdf/pdf_images.h"
#include "core/result.h"

#include <QPaintEngine>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentrope::render {

struct PassedPicture;

class PdfPaintEngine : public QPaintEngine {
public:
    /// Paints into pdf at dotsPerInch; passedPictureOf names the JPEG a
    /// drawn image stands for (by its cache key), or null.
    PdfPaintEngine(QPDF& pdf, int dotsPerInch, std::function<const PassedPicture*(qint64)> passedPictureOf);
    ~PdfPaintEngine() override;

    /// Starts a page of this size in points; ends the one open before.
    void startPage(QSizeF points);
    /// Ends the open page (if any) and adds it to the PDF.
    void endPage();
    /// Writes the fonts; the first failure while painting, if any.
    Status finish();

    void beginTaggedContent(std::string_view type, int markedContentId);
    void beginArtifact();
    void endMarkedContent();
    /// Adds a link annotation to address over rectangle (device pixels) on
    /// the open page: its index among the page's annotations.
    std::size_t addLinkAnnotation(const QRectF& rectangle, std::string_view address);
    /// The marker told where text of a format with an anchor's address
    /// begins and ends, from the next text drawn on; null: none.
    void setLinkTextMarker(LinkTextMarker* marker);
    /// Each ended page's annotations, by page.
    const std::vector<std::vector<QPDFObjectHandle>>& annotations() const { return m_annotations; }

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    Type type() const override { return QPaintEngine::User; }

private:
    void addClip(const QPainterPath& path, Qt::ClipOperation operation);
    void openClipGroup();
    // Begins one drawn item: its own graphics state, the clip group current.
    void beginItem(double fillAlpha, double strokeAlpha);
    void endItem() { m_content.op("Q"); }
    void fill(const QPainterPath& path, const QBrush& brush);
    void stroke(const QPainterPath& path);
    void fillWithGradient(const QPainterPath& path, const QBrush& brush);
    void fillWithTiles(const QPainterPath& path, const QBrush& brush);
    void drawStrips(const std::vector<PdfImageStrip>& strips, const QRectF& target, int height);
    void drawGlyphs(const QPointF& origin, const QTextItem& item, PdfFonts::Face& face);
    std::string resource(const char* category, const char* prefix, QPDFObjectHandle object);
    std::string alphaState(double fillAlpha, double strokeAlpha);
    QPDFObjectHandle gradientShading(const QGradient& gradient, bool alpha);
    void fail(const std::string& reason);

    QPDF& m_pdf;
    const int m_dotsPerInch;
    std::function<const PassedPicture*(qint64)> m_passedPictureOf;
    PdfImages m_images;
    PdfFonts m_fonts;
    std::optional<Error> m_failure;

    // The open page.
    bool m_pageOpen = false;
    QSizeF m_pagePoints;
    QTransform m_pageMatrix; // device pixels to the page's points
    PdfContent m_content;
    std::map<std::string, std::map<std::string, QPDFObjectHandle>> m_resources; // by category, then name
    int m_markedDepth = 0;
    std::vector<QPDFObjectHandle> m_pageAnnotations;
    LinkTextMarker* m_linkTextMarker = nullptr;
    QByteArray m_linkAddress; // of the linking text drawn last, or empty
    std::vector<std::vector<QPDFObjectHandle>> m_annotations;

    // The painter's state.
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QTransform m_matrix;
    double m_opacity = 1;
    bool m_smoothPictures = false;
    bool m_clipEnabled = false;
    std::vector<QPainterPath> m_clips; // in device pixels, each narrowing the ones before
    bool m_clipChanged = false;

    std::map<std::pair<int, int>, QPDFObjectHandle> m_alphaStates;
};

} // namespace zentrope::render
