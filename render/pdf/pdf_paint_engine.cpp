/*
 * Turns Qt painter calls into PDF pages through qpdf. startPage sets a matrix from device pixels,
 * origin at the top left, to PDF points, and opens two nested states: the outer holds that matrix,
 * the inner is the clip group. Each drawing call goes through beginItem, which reopens the clip
 * group when the clip has changed and sets any alpha state, and then writes operators into
 * m_content. Resources used on a page gather in m_resources, named by object number, and endPage
 * turns them, the content and the annotations into a page object under /Pages. Errors are caught
 * per call and only the first is kept, for finish to report.
 */
#include "render/pdf/pdf_paint_engine.h"

#include "render/pdf/passed_pictures.h"
#include "render/pdf/pdf_deflate.h"

#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <exception>

namespace zentrope::render {
namespace {

// Everything our painters use but perspective and composition modes, which
// a PDF has not; gradients in object-bounding mode come mapped by Qt.
constexpr QPaintEngine::PaintEngineFeatures supportedFeatures = QPaintEngine::AllFeatures
    & ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform | QPaintEngine::ObjectBoundingModeGradients
        | QPaintEngine::ConicalGradientFill | QPaintEngine::BlendModes | QPaintEngine::RasterOpModes);

// The slant of Qt's synthetic oblique (FreeType's, 12 degrees).
constexpr double syntheticSlant = 0.2126;

// Written into a glyph's text as a hyphen, so extracted text shows the hyphen that the line break
// drew.
constexpr char16_t softHyphen = 0x00AD;

// Pattern brushes (hatches) tile at a screen's pixel size, as they do there.
constexpr double hatchPixelsPerInch = 96;

QPDFObjectHandle name(const char* text)
{
    return QPDFObjectHandle::newName(text);
}

QPDFObjectHandle real(double value)
{
    // Four decimal places with trailing zeros trimmed, so 0.5 is written as 0.5 and not 0.5000,
    // which keeps content streams short.
    return QPDFObjectHandle::newReal(value, 4, true);
}

QPDFObjectHandle matrixArray(const QTransform& matrix)
{
    // Qt and PDF both use row vectors, so m11 m12 m21 m22 dx dy are PDF's a b c d e f in that
    // order.
    return QPDFObjectHandle::newArray(
        {real(matrix.m11()), real(matrix.m12()), real(matrix.m21()), real(matrix.m22()), real(matrix.dx()), real(matrix.dy())});
}

QPDFObjectHandle colourArray(const QColor& colour, bool alpha)
{
    // A one-component array for the grey shading that carries stop alphas in a soft mask.
    if (alpha)
        return QPDFObjectHandle::newArray({real(colour.alphaF())});
    // toRgb first so colours given in other specs still yield red, green and blue.
    const QColor rgb = colour.toRgb();
    return QPDFObjectHandle::newArray({real(rgb.redF()), real(rgb.greenF()), real(rgb.blueF())});
}

bool fillsOddEven(const QPainterPath& path)
{
    return path.fillRule() == Qt::OddEvenFill;
}

int alphaByte(double alpha)
{
    // Alphas are compared and cached as bytes, so nearly equal values share one state: 0.5 gives
    // lround(127.5) = 128, and values outside 0 to 1 are clamped.
    return std::clamp(static_cast<int>(std::lround(alpha * 255)), 0, 255);
}

bool hatched(Qt::BrushStyle style)
{
    // Qt's enum puts the hatch styles (Dense1Pattern to DiagCrossPattern) between SolidPattern and
    // LinearGradientPattern.
    return style > Qt::SolidPattern && style < Qt::LinearGradientPattern;
}

// The gradient's stops from offset 0 to 1, the ends held beyond the first
// and last stop as Qt pads them.
QGradientStops paddedStops(const QGradient& gradient)
{
    // Example: stops at 0.2 red and 0.7 blue become 0 red, 0.2 red, 0.7 blue, 1 blue, so the
    // shading function covers the whole domain 0 to 1. A non-empty list comes back with at least
    // two stops.
    QGradientStops stops = gradient.stops();
    if (stops.isEmpty())
        return stops;
    if (stops.front().first > 0)
        stops.prepend({0.0, stops.front().second});
    if (stops.back().first < 1)
        stops.append({1.0, stops.back().second});
    if (stops.size() == 1)
        stops.append({1.0, stops.front().second});
    return stops;
}

} // namespace

// passedPictureOf maps an image's cache key to a JPEG to embed as it is, or null; the images and
// fonts write into the same QPDF as the pages.
PdfPaintEngine::PdfPaintEngine(QPDF& pdf, int dotsPerInch, std::function<const PassedPicture*(qint64)> passedPictureOf)
    : QPaintEngine(supportedFeatures)
    , m_pdf(pdf)
    , m_dotsPerInch(dotsPerInch)
    , m_passedPictureOf(std::move(passedPictureOf))
    , m_images(pdf)
    , m_fonts(pdf)
{ }

PdfPaintEngine::~PdfPaintEngine() = default;

void PdfPaintEngine::fail(const std::string& reason)
{
    // Only the first failure is kept, so finish reports the cause and not what followed from it.
    if (!m_failure)
        m_failure = failure(reason);
}

bool PdfPaintEngine::begin(QPaintDevice*)
{
    // The device is ignored; pages are opened by startPage, not here.
    setActive(true);
    return true;
}

bool PdfPaintEngine::end()
{
    // Closes a page left open, so its content and annotations are written.
    endPage();
    setActive(false);
    return true;
}

void PdfPaintEngine::startPage(QSizeF points)
{
    endPage();
    m_pageOpen = true;
    m_pagePoints = points;
    // Example: at 144 dots per inch a pixel is half a point, so pixel row 100 lands 50 points
    // below the page's top.
    const double pointsPerPixel = 72.0 / m_dotsPerInch;
    // The painters draw in device pixels from the top left.
    m_pageMatrix = QTransform(pointsPerPixel, 0, 0, -pointsPerPixel, 0, points.height());
    m_content = PdfContent();
    m_resources.clear();
    m_content.op("q").transform(m_pageMatrix);
    // The empty clip group; m_clipChanged makes the first item close it and reopen it with the
    // clip paths.
    m_content.op("q");
    m_clipChanged = true;
}

void PdfPaintEngine::endPage()
{
    // A second call, or a call before any page, writes nothing.
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    // Each close reopens a clip group, so after the loop exactly one group and the page matrix are
    // left, closed by the two Q.
    while (m_markedDepth > 0)
        endMarkedContent();
    m_content.op("Q").op("Q");
    try {
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        // Each category (/Font, /XObject, ...) becomes a dictionary of the names resource handed
        // out on this page.
        for (const auto& [category, named] : m_resources) {
            QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
            for (const auto& [resourceName, object] : named)
                dictionary.replaceKey("/" + resourceName, object);
            resources.replaceKey(category, dictionary);
        }
        QPDFObjectHandle contents = QPDFObjectHandle::newStream(&m_pdf);
        // The content is deflated here and marked /FlateDecode, with no decode parameters.
        contents.replaceStreamData(deflated(m_content.bytes()), name("/FlateDecode"), QPDFObjectHandle::newNull());
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", name("/Page"));
        page.replaceKey("/MediaBox",
                        QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                                    real(m_pagePoints.width()), real(m_pagePoints.height())}));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", m_pdf.makeIndirectObject(contents));
        if (!m_pageAnnotations.empty())
            page.replaceKey("/Annots", QPDFObjectHandle::newArray(m_pageAnnotations));
        QPDFObjectHandle pages = m_pdf.getRoot().getKey("/Pages");
        page.replaceKey("/Parent", pages);
        pages.getKey("/Kids").appendItem(m_pdf.makeIndirectObject(page));
        // Count is recomputed from Kids rather than incremented.
        pages.replaceKey("/Count", QPDFObjectHandle::newInteger(pages.getKey("/Kids").getArrayNItems()));
    } catch (const std::exception& error) {
        fail(std::string("a page could not be written: ") + error.what());
    }
    // Reset even when writing failed, so the next page starts clean.
    m_content = PdfContent();
    // One entry per closed page, pushed even on failure, so entries stay in page order.
    m_annotations.push_back(std::move(m_pageAnnotations));
    m_pageAnnotations.clear();
}

std::size_t PdfPaintEngine::addLinkAnnotation(const QRectF& rectangle, std::string_view address)
{
    // Only the page matrix is applied, not the painter's transform, so rectangle is in device
    // pixels; QRectF's top is the smaller y in PDF space, so the array below is lower-left then
    // upper-right.
    const QRectF points = m_pageMatrix.mapRect(rectangle).normalized();
    QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
    action.replaceKey("/S", name("/URI"));
    action.replaceKey("/URI", QPDFObjectHandle::newString(std::string(address)));
    QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
    annotation.replaceKey("/Type", name("/Annot"));
    annotation.replaceKey("/Subtype", name("/Link"));
    annotation.replaceKey("/Rect",
                          QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{real(points.left()), real(points.top()),
                                                                                   real(points.right()), real(points.bottom())}));
    // No border; printed with the page.
    annotation.replaceKey("/Border",
                          QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                              QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0)}));
    // 4 is the annotation Print flag.
    annotation.replaceKey("/F", QPDFObjectHandle::newInteger(4));
    annotation.replaceKey("/A", action);
    m_pageAnnotations.push_back(m_pdf.makeIndirectObject(annotation));
    // The index counts only this page's annotations.
    return m_pageAnnotations.size() - 1;
}

Status PdfPaintEngine::finish()
{
    // A page or drawing failure outranks anything the fonts report.
    if (m_failure)
        return *m_failure;
    return m_fonts.finish();
}

// The clip group: everything drawn sits in it, so that a new clip only
// needs the group closed and opened again with the clip paths.
void PdfPaintEngine::openClipGroup()
{
    // The group is opened even with clipping off, so every later Q has a q to close.
    m_content.op("q");
    if (!m_clipEnabled)
        return;
    for (const QPainterPath& clip : m_clips) {
        // An empty clip path clips to a zero rectangle, so nothing shows, as an empty clip does in
        // Qt.
        if (clip.isEmpty())
            m_content.raw("0 0 0 0 re ");
        else
            m_content.path(clip);
        // Paths are intersected one after another, and W with n sets the clip without painting;
        // they were mapped to device space in addClip, so they sit under the page matrix alone.
        m_content.op(fillsOddEven(clip) ? "W* n" : "W n");
    }
}

void PdfPaintEngine::beginTaggedContent(std::string_view type, int markedContentId)
{
    // Marked content and q/Q pairs must nest, so the clip group is closed before BDC and reopened
    // inside it, e.g. "Q /P <</MCID 3>> BDC q ...".
    m_content.op("Q");
    m_content.raw("/").raw(type).raw(" <</MCID ").number(markedContentId).op(">> BDC");
    ++m_markedDepth;
    openClipGroup();
    m_clipChanged = false;
}

void PdfPaintEngine::beginArtifact()
{
    // The same nesting as tagged content, with no MCID.
    m_content.op("Q").op("/Artifact BMC");
    ++m_markedDepth;
    openClipGroup();
    m_clipChanged = false;
}

void PdfPaintEngine::endMarkedContent()
{
    // Unbalanced calls write nothing.
    if (m_markedDepth == 0)
        return;
    // Closes the clip group inside the section, ends it, and reopens the group outside it.
    m_content.op("Q").op("EMC");
    --m_markedDepth;
    openClipGroup();
    m_clipChanged = false;
}

void PdfPaintEngine::addClip(const QPainterPath& path, Qt::ClipOperation operation)
{
    // NoClip and ReplaceClip start over; IntersectClip adds to the list, and every path is
    // intersected in openClipGroup.
    if (operation == Qt::NoClip || operation == Qt::ReplaceClip)
        m_clips.clear();
    // Stored in device space by the current transform, since the clip is written under the page
    // matrix only.
    if (operation != Qt::NoClip)
        m_clips.push_back(m_matrix.map(path));
    m_clipChanged = true;
}

void PdfPaintEngine::updateState(const QPaintEngineState& state)
{
    // The transform is read before the clip, so a clip set with a new transform in the same update
    // is mapped by it.
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform)
        m_matrix = state.transform();
    if (dirty & DirtyPen)
        m_pen = state.pen();
    if (dirty & DirtyBrush)
        m_brush = state.brush();
    if (dirty & DirtyBrushOrigin)
        m_brushOrigin = state.brushOrigin();
    if (dirty & DirtyOpacity)
        m_opacity = state.opacity();
    if (dirty & DirtyHints)
        m_smoothPictures = state.renderHints() & QPainter::SmoothPixmapTransform;
    if (dirty & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        m_clipChanged = true;
    }
    if (dirty & DirtyClipPath) {
        // Any clip operation other than NoClip turns clipping on; NoClip leaves the flag as it
        // was.
        m_clipEnabled = state.clipOperation() != Qt::NoClip || m_clipEnabled;
        addClip(state.clipPath(), state.clipOperation());
    }
    if (dirty & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(state.clipRegion());
        m_clipEnabled = state.clipOperation() != Qt::NoClip || m_clipEnabled;
        addClip(path, state.clipOperation());
    }
}

std::string PdfPaintEngine::resource(const char* category, const char* prefix, QPDFObjectHandle object)
{
    // Named by object number, so one object has one name on a page and try_emplace adds it once:
    // object 12 under "GS" becomes /GS12.
    std::string resourceName = prefix + std::to_string(object.getObjectID());
    m_resources[category].try_emplace(resourceName, object);
    return "/" + resourceName;
}

std::string PdfPaintEngine::alphaState(double fillAlpha, double strokeAlpha)
{
    const std::pair key{alphaByte(fillAlpha), alphaByte(strokeAlpha)};
    // States are cached across pages by their alpha bytes; each page still registers its own
    // resource name below.
    auto [known, added] = m_alphaStates.try_emplace(key);
    if (added) {
        QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
        state.replaceKey("/Type", name("/ExtGState"));
        // Example: fill 0.5 and stroke 1 give the key (128, 255), so /ca is 128/255 and /CA is 1.
        state.replaceKey("/ca", real(key.first / 255.0));
        state.replaceKey("/CA", real(key.second / 255.0));
        known->second = m_pdf.makeIndirectObject(state);
    }
    return resource("/ExtGState", "GS", known->second);
}

void PdfPaintEngine::beginItem(double fillAlpha, double strokeAlpha)
{
    // The clip is written lazily, only when something is drawn after it changed.
    if (m_clipChanged) {
        m_content.op("Q");
        openClipGroup();
        m_clipChanged = false;
    }
    m_content.op("q");
    // Fully opaque items write no state at all.
    if (alphaByte(fillAlpha) < 255 || alphaByte(strokeAlpha) < 255)
        m_content.name(alphaState(fillAlpha, strokeAlpha)).op("gs");
}

void PdfPaintEngine::drawPath(const QPainterPath& path)
{
    // A singular transform (a zero scale, say) draws nothing, as on screen.
    if (!m_pageOpen || !m_matrix.isInvertible())
        return;
    try {
        // Fill before stroke so the outline lies over the fill.
        fill(path, m_brush);
        if (m_pen.style() != Qt::NoPen)
            stroke(path);
    } catch (const std::exception& error) {
        fail(std::string("a shape could not be written: ") + error.what());
    }
}

void PdfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    // A single point draws nothing.
    if (pointCount < 2)
        return;
    QPainterPath path(points[0]);
    for (int index = 1; index < pointCount; ++index)
        path.lineTo(points[index]);
    // A polyline is stroked open and never filled.
    if (mode == PolylineMode) {
        if (!m_pageOpen || !m_matrix.isInvertible() || m_pen.style() == Qt::NoPen)
            return;
        try {
            stroke(path);
        } catch (const std::exception& error) {
            fail(std::string("a line could not be written: ") + error.what());
        }
        return;
    }
    path.closeSubpath();
    // Winding and convex modes both fill by the nonzero rule.
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
}

void PdfPaintEngine::fill(const QPainterPath& path, const QBrush& brush)
{
    const Qt::BrushStyle style = brush.style();
    if (style == Qt::NoBrush || path.isEmpty())
        return;
    if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern) {
        fillWithGradient(path, brush);
        return;
    }
    if (style == Qt::TexturePattern || hatched(style)) {
        fillWithTiles(path, brush);
        return;
    }
    // A solid brush, and the conical gradient (which our painters never
    // make) in its first colour.
    const QColor colour = style == Qt::ConicalGradientPattern && !brush.gradient()->stops().isEmpty()
        ? brush.gradient()->stops().front().second
        : brush.color();
    const double alpha = colour.alphaF() * m_opacity;
    // Fully transparent fills write nothing; the stroke alpha of 1 keeps stroke state alone.
    if (alphaByte(alpha) == 0)
        return;
    beginItem(alpha, 1);
    // The path stays in the painter's coordinates; cm places it.
    if (!m_matrix.isIdentity())
        m_content.transform(m_matrix);
    m_content.fillColour(colour).path(path).op(fillsOddEven(path) ? "f*" : "f");
    endItem();
}

void PdfPaintEngine::stroke(const QPainterPath& path)
{
    const QColor colour = m_pen.color();
    const double alpha = colour.alphaF() * m_opacity;
    if (alphaByte(alpha) == 0 || path.isEmpty())
        return;
    beginItem(1, alpha);
    // A cosmetic pen's width is in device pixels, whatever the transform.
    const bool cosmetic = m_pen.isCosmetic();
    // A cosmetic pen's path is mapped to device space below and no cm written, so the width stays
    // in pixels.
    if (!cosmetic && !m_matrix.isIdentity())
        m_content.transform(m_matrix);
    const double width = m_pen.widthF();
    m_content.strokeColour(colour).number(width).op("w");
    static constexpr int caps[] = {0, 2, 1};     // Qt's flat, square, round
    static constexpr int joins[] = {0, 2, 1, 0}; // miter, bevel, round, SVG miter
    // Qt's cap values are 0x00, 0x10 and 0x20, so the shift gives 0 to 2; PDF's are butt 0, round
    // 1, square 2, hence the table.
    m_content.number(caps[std::clamp(static_cast<int>(m_pen.capStyle()) >> 4, 0, 2)]).op("J");
    // Qt's joins are 0x00, 0x40, 0x80 and 0x100, so the shift gives 0, 1, 2 and 4, clamped to 3;
    // round (0x80) gives 2, PDF's round join 1.
    m_content.number(joins[std::clamp(static_cast<int>(m_pen.joinStyle()) >> 6, 0, 3)]).op("j");
    if (m_pen.style() != Qt::SolidLine) {
        // Qt's dashes are in pen widths; a zero width strokes one pixel wide.
        const double unit = width > 0 ? width : 1;
        m_content.raw("[");
        // Example: a pattern of 4 and 2 at width 3 is written as [12 6].
        for (const qreal dash : m_pen.dashPattern())
            m_content.number(dash * unit);
        m_content.raw("] ").number(m_pen.dashOffset() * unit).op("d");
    }
    m_content.path(cosmetic ? m_matrix.map(path) : path).op("S");
    endItem();
}

QPDFObjectHandle PdfPaintEngine::gradientShading(const QGradient& gradient, bool alpha)
{
    const QGradientStops stops = paddedStops(gradient);
    // One segment is a type 2 function with N 1: straight interpolation from one stop's colour (or
    // alpha) to the next.
    auto segment = [&](qsizetype index) {
        QPDFObjectHandle function = QPDFObjectHandle::newDictionary();
        function.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(2));
        function.replaceKey("/Domain", QPDFObjectHandle::parse("[0 1]"));
        function.replaceKey("/C0", colourArray(stops[index].second, alpha));
        function.replaceKey("/C1", colourArray(stops[index + 1].second, alpha));
        function.replaceKey("/N", QPDFObjectHandle::newInteger(1));
        return function;
    };
    QPDFObjectHandle function;
    // Two stops need only one segment.
    if (stops.size() == 2) {
        function = segment(0);
    } else {
        function = QPDFObjectHandle::newDictionary();
        function.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(3));
        function.replaceKey("/Domain", QPDFObjectHandle::parse("[0 1]"));
        QPDFObjectHandle functions = QPDFObjectHandle::newArray();
        QPDFObjectHandle bounds = QPDFObjectHandle::newArray();
        QPDFObjectHandle encode = QPDFObjectHandle::newArray();
        // Example: padded stops 0, 0.2, 0.7 and 1 give three segments, Bounds [0.2 0.7] and Encode
        // [0 1 0 1 0 1], each segment running over its own interval.
        for (qsizetype index = 0; index + 1 < stops.size(); ++index) {
            functions.appendItem(segment(index));
            if (index > 0)
                bounds.appendItem(real(stops[index].first));
            encode.appendItem(QPDFObjectHandle::newInteger(0));
            encode.appendItem(QPDFObjectHandle::newInteger(1));
        }
        function.replaceKey("/Functions", functions);
        function.replaceKey("/Bounds", bounds);
        function.replaceKey("/Encode", encode);
    }
    QPDFObjectHandle shading = QPDFObjectHandle::newDictionary();
    shading.replaceKey("/ColorSpace", name(alpha ? "/DeviceGray" : "/DeviceRGB"));
    shading.replaceKey("/Function", function);
    // Extended at both ends, so the end colours continue past the axis as Qt pads them.
    shading.replaceKey("/Extend", QPDFObjectHandle::parse("[true true]"));
    // Coordinates are in the gradient's own space; the caller's cm with the brush matrix places
    // them. Each call makes a new object.
    if (gradient.type() == QGradient::LinearGradient) {
        const auto& linear = static_cast<const QLinearGradient&>(gradient);
        shading.replaceKey("/ShadingType", QPDFObjectHandle::newInteger(2));
        shading.replaceKey("/Coords",
                           QPDFObjectHandle::newArray({real(linear.start().x()), real(linear.start().y()), real(linear.finalStop().x()),
                                                       real(linear.finalStop().y())}));
    } else {
        const auto& radial = static_cast<const QRadialGradient&>(gradient);
        shading.replaceKey("/ShadingType", QPDFObjectHandle::newInteger(3));
        shading.replaceKey(
            "/Coords",
            QPDFObjectHandle::newArray({real(radial.focalPoint().x()), real(radial.focalPoint().y()), real(radial.focalRadius()),
                                        real(radial.center().x()), real(radial.center().y()), real(radial.centerRadius())}));
    }
    return m_pdf.makeIndirectObject(shading);
}

void PdfPaintEngine::fillWithGradient(const QPainterPath& path, const QBrush& brush)
{
    const QGradient& gradient = *brush.gradient();
    const QGradientStops stops = gradient.stops();
    if (stops.isEmpty())
        return;
    // Stop alphas are compared as bytes; when they match, one alpha state is enough and no mask is
    // needed.
    const bool evenAlpha = std::all_of(stops.begin(), stops.end(), [&](const QGradientStop& stop) {
        return alphaByte(stop.second.alphaF()) == alphaByte(stops.front().second.alphaF());
    });
    const double alpha = (evenAlpha ? stops.front().second.alphaF() : 1.0) * m_opacity;
    if (alphaByte(alpha) == 0)
        return;
    // The brush transform comes first, then the shift to the brush origin.
    const QTransform brushMatrix = brush.transform() * QTransform::fromTranslate(m_brushOrigin.x(), m_brushOrigin.y());
    beginItem(alpha, 1);
    if (!m_matrix.isIdentity())
        m_content.transform(m_matrix);
    if (!evenAlpha) {
        // Stops of their own opacity: the same gradient in grey, their
        // alphas, masks the colour (a luminosity soft mask over the path).
        const QRectF bounds = path.boundingRect().adjusted(-1, -1, 1, 1);
        PdfContent maskContent;
        maskContent.transform(brushMatrix).name("/Alpha").op("sh");
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&m_pdf);
        form.replaceStreamData(maskContent.bytes(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        QPDFObjectHandle formDictionary = form.getDict();
        formDictionary.replaceKey("/Type", name("/XObject"));
        formDictionary.replaceKey("/Subtype", name("/Form"));
        formDictionary.replaceKey(
            "/BBox", QPDFObjectHandle::newArray({real(bounds.left()), real(bounds.top()), real(bounds.right()), real(bounds.bottom())}));
        formDictionary.replaceKey("/Group", QPDFObjectHandle::parse("<< /S /Transparency /CS /DeviceGray >>"));
        QPDFObjectHandle formShadings = QPDFObjectHandle::newDictionary();
        formShadings.replaceKey("/Alpha", gradientShading(gradient, true));
        QPDFObjectHandle formResources = QPDFObjectHandle::newDictionary();
        formResources.replaceKey("/Shading", formShadings);
        formDictionary.replaceKey("/Resources", formResources);
        QPDFObjectHandle mask = QPDFObjectHandle::newDictionary();
        mask.replaceKey("/Type", name("/Mask"));
        mask.replaceKey("/S", name("/Luminosity"));
        mask.replaceKey("/G", m_pdf.makeIndirectObject(form));
        QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
        state.replaceKey("/Type", name("/ExtGState"));
        state.replaceKey("/SMask", mask);
        // A new mask and state are made for each such fill; nothing caches them.
        m_content.name(resource("/ExtGState", "GS", m_pdf.makeIndirectObject(state))).op("gs");
    }
    // The path only clips; sh then paints the whole clip region.
    m_content.path(path).op(fillsOddEven(path) ? "W* n" : "W n");
    if (!brushMatrix.isIdentity())
        m_content.transform(brushMatrix);
    m_content.name(resource("/Shading", "Sh", gradientShading(gradient, false))).op("sh");
    endItem();
}

void PdfPaintEngine::fillWithTiles(const QPainterPath& path, const QBrush& brush)
{
    QImage tile;
    QTransform tileMatrix;
    if (brush.style() == Qt::TexturePattern) {
        tile = brush.textureImage();
        tileMatrix = brush.transform();
    } else {
        // A hatch: Qt's 8 by 8 cell in the brush's colour on nothing.
        tile = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter cell(&tile);
        cell.fillRect(tile.rect(), QBrush(brush.color(), brush.style()));
        cell.end();
        // Example: at 300 dots per inch the scale is 3.125, so the 8-pixel cell spans 25 device
        // pixels.
        const double scale = m_dotsPerInch / hatchPixelsPerInch;
        tileMatrix = QTransform::fromScale(scale, scale) * brush.transform();
    }
    if (tile.isNull())
        return;
    // No smoothing for tiles; the tile's alpha travels with the images.
    const std::vector<PdfImageStrip> strips = m_images.stripsOf(tile, false);
    if (strips.empty()) {
        fail("a pattern of " + std::to_string(tile.width()) + " x " + std::to_string(tile.height()) + " pixels could not be stored");
        return;
    }
    PdfContent cellContent;
    QPDFObjectHandle images = QPDFObjectHandle::newDictionary();
    for (const PdfImageStrip& strip : strips) {
        // Names are local to the pattern's own resources, not the page's.
        const std::string imageName = "/Im" + std::to_string(strip.image.getObjectID());
        images.replaceKey(imageName, strip.image);
        // The pattern matrix carries the page flip, so cell space is the tile's pixel grid with
        // row 0 at the top; each strip's unit square is mapped onto its rows.
        cellContent.op("q")
            .transform(QTransform(tile.width(), 0, 0, -strip.rowCount, 0, strip.firstRow + strip.rowCount))
            .name(imageName)
            .op("Do")
            .op("Q");
    }
    QPDFObjectHandle pattern = QPDFObjectHandle::newStream(&m_pdf);
    pattern.replaceStreamData(cellContent.bytes(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    QPDFObjectHandle dictionary = pattern.getDict();
    dictionary.replaceKey("/Type", name("/Pattern"));
    dictionary.replaceKey("/PatternType", QPDFObjectHandle::newInteger(1));
    // Coloured tiling (colour from the cell itself) at constant spacing of one tile.
    dictionary.replaceKey("/PaintType", QPDFObjectHandle::newInteger(1));
    dictionary.replaceKey("/TilingType", QPDFObjectHandle::newInteger(1));
    dictionary.replaceKey(
        "/BBox",
        QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                    QPDFObjectHandle::newInteger(tile.width()), QPDFObjectHandle::newInteger(tile.height())}));
    dictionary.replaceKey("/XStep", QPDFObjectHandle::newInteger(tile.width()));
    dictionary.replaceKey("/YStep", QPDFObjectHandle::newInteger(tile.height()));
    // A pattern lies in the page's own space, not the current one.
    dictionary.replaceKey(
        "/Matrix", matrixArray(tileMatrix * QTransform::fromTranslate(m_brushOrigin.x(), m_brushOrigin.y()) * m_matrix * m_pageMatrix));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", images);
    dictionary.replaceKey("/Resources", resources);

    // Only the painter's opacity; the tile's own alpha comes from its image masks.
    const double alpha = m_opacity;
    beginItem(alpha, 1);
    if (!m_matrix.isIdentity())
        m_content.transform(m_matrix);
    m_content.raw("/Pattern cs ").name(resource("/Pattern", "P", m_pdf.makeIndirectObject(pattern))).op("scn");
    m_content.path(path).op(fillsOddEven(path) ? "f*" : "f");
    endItem();
}

void PdfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    // Pixmaps go through the image path, including the lookup of passed JPEGs.
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

// Draws the strips of a picture height rows tall over target, top down.
void PdfPaintEngine::drawStrips(const std::vector<PdfImageStrip>& strips, const QRectF& target, int height)
{
    for (const PdfImageStrip& strip : strips) {
        // Each strip gets its share of target by row: a strip starting at row f of rowCount r out
        // of height spans target.height * r / height from target.height * f / height below the
        // top.
        const double top = target.top() + target.height() * strip.firstRow / height;
        const double rows = target.height() * strip.rowCount / height;
        // An image fills the unit square, its first row at the top.
        m_content.op("q").transform(QTransform(target.width(), 0, 0, -rows, target.left(), top + rows));
        m_content.name(resource("/XObject", "Im", strip.image)).op("Do").op("Q");
    }
}

void PdfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags)
{
    if (!m_pageOpen || target.isEmpty() || image.isNull() || source.isEmpty() || !m_matrix.isInvertible())
        return;
    try {
        // A placeholder image known by its cache key is replaced by its JPEG, stored byte for
        // byte.
        if (const PassedPicture* jpeg = m_passedPictureOf(image.cacheKey())) {
            // The placeholder's source rectangle, stretched to the JPEG's size.
            const double scaleX = target.width() / source.width(), scaleY = target.height() / source.height();
            // Example: an image 100 wide drawn from source x 50, width 50, into target x 0, width
            // 200 has scaleX 4, so the whole picture spans x -200 to 200 and the clip below keeps
            // 0 to 200.
            const QRectF whole(target.left() - source.left() * scaleX, target.top() - source.top() * scaleY, image.width() * scaleX,
                               image.height() * scaleY);
            // A JPEG is one object drawn as one strip; drawStrips is given height 1, so it fills
            // whole.
            const std::vector<PdfImageStrip> strips{{m_images.jpegObject(jpeg->bytes, jpeg->layout), 0, 1}};
            beginItem(m_opacity, 1);
            if (!m_matrix.isIdentity())
                m_content.transform(m_matrix);
            // Only a cropped JPEG needs the clip to target.
            if (whole != target)
                m_content.number(target.left()).number(target.top()).number(target.width()).number(target.height()).op("re W n");
            drawStrips(strips, whole, 1);
            endItem();
            return;
        }
        // A fractional source is rounded outward to whole pixels and kept inside the image.
        const QRect sourcePixels = source.toAlignedRect().intersected(image.rect());
        // The image is copied only when part of it is drawn; the whole one goes to stripsOf as it
        // is.
        const QImage drawn = sourcePixels == image.rect() ? image : image.copy(sourcePixels);
        const std::vector<PdfImageStrip> strips = m_images.stripsOf(drawn, m_smoothPictures);
        if (strips.empty()) {
            fail("a picture of " + std::to_string(drawn.width()) + " x " + std::to_string(drawn.height()) + " pixels could not be stored");
            return;
        }
        beginItem(m_opacity, 1);
        if (!m_matrix.isIdentity())
            m_content.transform(m_matrix);
        drawStrips(strips, target, drawn.height());
        endItem();
    } catch (const std::exception& error) {
        fail(std::string("a picture could not be written: ") + error.what());
    }
}

void PdfPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item)
{
    // A text item with no pen draws nothing, as on screen.
    if (!m_pageOpen || m_pen.style() == Qt::NoPen || !m_matrix.isInvertible())
        return;
    // The item is taken as Qt's internal form to reach its glyphs, positions and font engine.
    const auto& text = static_cast<const QTextItemInt&>(item);
    if (text.glyphs.numGlyphs == 0)
        return;
    PdfFonts::Face* face = m_fonts.faceOf(text.fontEngine);
    if (!face) {
        // Qt's box engine (no font at all) draws boxes as paths.
        QPaintEngine::drawTextItem(origin, item);
        return;
    }
    // The marker hears where linking text begins and ends, not of each of
    // the items its text is drawn in.
    const QByteArray address = m_linkTextMarker ? text.charFormat.anchorHref().toUtf8() : QByteArray();
    if (m_linkTextMarker && address != m_linkAddress) {
        if (!m_linkAddress.isEmpty())
            m_linkTextMarker->endLinkText();
        if (!address.isEmpty())
            m_linkTextMarker->beginLinkText(std::string_view(address.constData(), static_cast<std::size_t>(address.size())));
        // Kept between items, so runs of text across items and lines count as one link.
        m_linkAddress = address;
    }
    try {
        drawGlyphs(origin, item, *face);
    } catch (const std::exception& error) {
        fail(std::string("text could not be written: ") + error.what());
    }
}

void PdfPaintEngine::setLinkTextMarker(LinkTextMarker* marker)
{
    // Clearing the address means a new marker sees the next link begin.
    m_linkTextMarker = marker;
    m_linkAddress.clear();
}

void PdfPaintEngine::drawGlyphs(const QPointF& origin, const QTextItem& item, PdfFonts::Face& face)
{
    const auto& text = static_cast<const QTextItemInt&>(item);
    QFontEngine& engine = *text.fontEngine;
    // Each glyph's text: the characters whose cluster starts at it.
    std::vector<std::u16string> glyphText(static_cast<std::size_t>(text.glyphs.numGlyphs));
    if (text.logClusters && text.chars) {
        for (int index = 0; index < text.num_chars; ++index) {
            // logClusters gives each character's glyph index; subtracting the first makes it
            // relative to this item's glyphs.
            const int glyph = text.logClusters[index] - text.logClusters[0];
            // A soft hyphen shows only where a line breaks, as a hyphen;
            // text extraction joins a word broken at a hyphen.
            const char16_t character = text.chars[index].unicode() == softHyphen ? u'-' : text.chars[index].unicode();
            if (glyph >= 0 && glyph < text.glyphs.numGlyphs)
                glyphText[static_cast<std::size_t>(glyph)] += character;
        }
    }
    for (int index = 0; index < text.glyphs.numGlyphs; ++index)
        PdfFonts::noteText(face, text.glyphs.glyphs[index], glyphText[static_cast<std::size_t>(index)]);

    QVarLengthArray<glyph_t> glyphs;
    QVarLengthArray<QFixedPoint> positions;
    // The translation to origin gives absolute positions in the painter's coordinates.
    engine.getGlyphPositions(text.glyphs, QTransform::fromTranslate(origin.x(), origin.y()), text.flags, glyphs, positions);
    if (glyphs.isEmpty())
        return;
    const double size = engine.fontDef.pixelSize;
    if (size <= 0)
        return;
    const int synthesized = engine.synthesized();
    // Qt's stretch is a percentage: 75 becomes a horizontal scale of 0.75 in the text matrix.
    const double stretch = synthesized & QFontEngine::SynthesizedStretch ? engine.fontDef.stretch / 100.0 : 1.0;
    const double slant = synthesized & QFontEngine::SynthesizedItalic ? syntheticSlant : 0.0;
    const QColor colour = m_pen.color();
    const double alpha = colour.alphaF() * m_opacity;
    if (alphaByte(alpha) == 0)
        return;

    beginItem(alpha, alpha);
    if (!m_matrix.isIdentity())
        m_content.transform(m_matrix);
    // Set before BT so every glyph of the item shares one colour.
    m_content.fillColour(colour);
    m_content.op("BT");
    if (synthesized & QFontEngine::SynthesizedBold) {
        // Outlines widened by half the font's line thickness, as much as
        // Qt's own PDF writer widens them (by drawing them twice, that far
        // apart) and less than its screen rendering: Publisher's synthetic
        // bold is slight.
        m_content.strokeColour(colour).number(engine.lineThickness().toReal() / 2).op("w").op("2 Tr");
    }
    bool runOpen = false;
    QPDFObjectHandle font;
    double runY = 0, lastX = 0;
    int lastWidth = 0;
    for (qsizetype index = 0; index < glyphs.size(); ++index) {
        const double x = positions[index].x.toReal(), y = positions[index].y.toReal();
        const PdfGlyphCode code = m_fonts.codeOf(face, engine, glyphs[index]);
        // Fonts are compared by object number and generation.
        const bool sameFont = runOpen && code.font.getObjGen() == font.getObjGen();
        // A run (one TJ array) goes on while the font and baseline stay the same.
        if (sameFont && std::abs(y - runY) < 0.001) {
            // The gap between where the font's advance puts the glyph and
            // where Qt placed it, in thousandths of the text space.
            const double adjustment = lastWidth - 1000 * (x - lastX) / (stretch * size);
            // Gaps under 0.05 thousandths are left out to keep the content short.
            if (std::abs(adjustment) >= 0.05)
                m_content.raw(" ").number(adjustment);
        } else {
            if (runOpen)
                m_content.op("] TJ");
            // A change of baseline alone needs a new text matrix, not a new font.
            if (!sameFont) {
                font = code.font;
                m_content.name(resource("/Font", "F", font)).number(size).op("Tf");
            }
            // Glyph space is upright: flip it into the painter's downward y.
            m_content.number(stretch).number(0).number(slant).number(-1).number(x).number(y).op("Tm").raw("[");
            runOpen = true;
            runY = y;
        }
        // Glyphs of a run follow each other in one array, with adjustments only where Qt's spacing
        // differs from the font's advances.
        m_content.raw(code.code);
        lastX = x;
        lastWidth = code.width;
    }
    // The last run is always open here, since at least one glyph was written.
    m_content.op("] TJ").op("ET");
    endItem();
}

} // namespace zentrope::render
