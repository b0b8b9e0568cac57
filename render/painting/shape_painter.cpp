// Geometry and graphic style of librevenge shapes on a QPainter.
#include "render/painting/shape_painter.h"

#include "render/pictures/picture_decoder.h"
#include "render/model/property_reading.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zentrope::render {
namespace {

// A missing coordinate reads as 0 inches.
QPointF pointOf(const librevenge::RVNGPropertyList& properties, const char* xName = "svg:x", const char* yName = "svg:y")
{
    return {lengthInInches(properties, xName, 0), lengthInInches(properties, yName, 0)};
}

// Empty when the properties have no svg:points.
QList<QPointF> pointsOf(const librevenge::RVNGPropertyList& properties)
{
    QList<QPointF> points;
    if (const librevenge::RVNGPropertyListVector* vector = properties.child("svg:points"))
        for (unsigned long index = 0; index < vector->count(); ++index)
            points.append(pointOf((*vector)[index]));
    return points;
}

// Starts at the first point and draws straight lines through the rest; without points the path
// stays empty, and paintShape then draws nothing.
QPainterPath pointsPath(const librevenge::RVNGPropertyList& properties, bool close)
{
    QPainterPath path;
    const librevenge::RVNGPropertyListVector* points = properties.child("svg:points");
    if (!points || points->count() == 0)
        return path;
    path.moveTo(pointOf((*points)[0]));
    for (unsigned long index = 1; index < points->count(); ++index)
        path.lineTo(pointOf((*points)[index]));
    if (close)
        path.closeSubpath();
    return path;
}

// Appends an SVG elliptical arc from the path's current point, converting the
// endpoint form to a centre and angles (SVG 1.1, appendix F.6).
void appendArc(QPainterPath& path, double radiusX, double radiusY, double rotationDegrees, bool largeArc, bool sweep, QPointF end)
{
    const QPointF start = path.currentPosition();
    radiusX = std::fabs(radiusX);
    radiusY = std::fabs(radiusY);
    // A zero radius or an arc that ends where it starts becomes a straight line, which also keeps
    // the divisions below away from zero.
    if (radiusX < 1e-9 || radiusY < 1e-9 || start == end) {
        path.lineTo(end);
        return;
    }
    const double phi = qDegreesToRadians(rotationDegrees);
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // The half-difference of the ends is turned back by the ellipse's rotation, so the rest works
    // on an unturned ellipse.
    const double halfDx = (start.x() - end.x()) / 2, halfDy = (start.y() - end.y()) / 2;
    const double x1 = cosPhi * halfDx + sinPhi * halfDy;
    const double y1 = -sinPhi * halfDx + cosPhi * halfDy;
    const double lambda = (x1 * x1) / (radiusX * radiusX) + (y1 * y1) / (radiusY * radiusY);
    // Radii too small to reach the end point are scaled up evenly until the ellipse just fits:
    // radii 1 with ends 4 apart across give x1 2, lambda 4, and radii 2.
    if (lambda > 1) {
        radiusX *= std::sqrt(lambda);
        radiusY *= std::sqrt(lambda);
    }
    const double numerator = radiusX * radiusX * radiusY * radiusY - radiusX * radiusX * y1 * y1 - radiusY * radiusY * x1 * x1;
    const double denominator = radiusX * radiusX * y1 * y1 + radiusY * radiusY * x1 * x1;
    // Clamping at zero absorbs rounding that turns the numerator slightly negative after the radii
    // were scaled; the denominator is not zero, because the ends differ.
    double factor = std::sqrt(std::max(0.0, numerator / denominator));
    // Of the two centres that fit both ends, the sign picks the one that gives the requested
    // large-arc and sweep pair.
    if (largeArc == sweep)
        factor = -factor;
    const double centerX1 = factor * radiusX * y1 / radiusY;
    const double centerY1 = -factor * radiusY * x1 / radiusX;
    const QPointF center(cosPhi * centerX1 - sinPhi * centerY1 + (start.x() + end.x()) / 2,
                         sinPhi * centerX1 + cosPhi * centerY1 + (start.y() + end.y()) / 2);
    // The signed angle from u to v, taken from their cross and dot products.
    auto angleOf = [](double ux, double uy, double vx, double vy) { return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy); };
    const double theta = angleOf(1, 0, (x1 - centerX1) / radiusX, (y1 - centerY1) / radiusY);
    double delta = angleOf((x1 - centerX1) / radiusX, (y1 - centerY1) / radiusY, (-x1 - centerX1) / radiusX, (-y1 - centerY1) / radiusY);
    // Makes delta run the way sweep asks, adding or removing a full turn as needed.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    // The arc is drawn as straight segments of at most a sixteenth of a turn each, so a half turn
    // takes 8 segments.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (M_PI / 8))));
    for (int segment = 1; segment <= segments; ++segment) {
        const double angle = theta + delta * segment / segments;
        const double ex = radiusX * std::cos(angle), ey = radiusY * std::sin(angle);
        path.lineTo(center + QPointF(cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey));
    }
}

QPainterPath svgPath(const librevenge::RVNGPropertyList& properties, bool& closed)
{
    QPainterPath path;
    // closed becomes true as soon as any Z appears, so a path with a single closed part among open
    // ones is still filled as a whole.
    closed = false;
    const librevenge::RVNGPropertyListVector* elements = properties.child("svg:d");
    if (!elements)
        return path;
    for (unsigned long index = 0; index < elements->count(); ++index) {
        const librevenge::RVNGPropertyList& element = (*elements)[index];
        const QString action = textValue(element, "librevenge:path-action");
        const QPointF point = pointOf(element);
        // Only these upper-case actions are drawn; any other action, lower-case ones included, is
        // skipped and leaves the current point where it was.
        if (action == "M") {
            path.moveTo(point);
        } else if (action == "L") {
            path.lineTo(point);
        } else if (action == "H") {
            path.lineTo(point.x(), path.currentPosition().y());
        } else if (action == "V") {
            // V keeps the current x and reads svg:y alone, while H above keeps the current y.
            path.lineTo(path.currentPosition().x(), lengthInInches(element, "svg:y", 0));
        } else if (action == "C") {
            path.cubicTo(pointOf(element, "svg:x1", "svg:y1"), pointOf(element, "svg:x2", "svg:y2"), point);
        } else if (action == "Q") {
            path.quadTo(pointOf(element, "svg:x1", "svg:y1"), point);
        } else if (action == "A") {
            appendArc(path, lengthInInches(element, "svg:rx", 0), lengthInInches(element, "svg:ry", 0),
                      numberValue(element, "librevenge:rotate", 0), numberValue(element, "librevenge:large-arc", 0) != 0,
                      numberValue(element, "librevenge:sweep", 0) != 0, point);
        } else if (action == "Z") {
            path.closeSubpath();
            closed = true;
        }
    }
    return path;
}

QColor withOpacity(QColor color, double opacity)
{
    // Opacity outside 0 to 1 is clamped: 1.5 gives an opaque colour.
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QGradientStops gradientStops(const librevenge::RVNGPropertyList& style)
{
    // The shape's own opacity is each stop's default when the stop gives none.
    const double opacity = fractionValue(style, "draw:opacity", 1.0);
    QGradientStops stops;
    if (const librevenge::RVNGPropertyListVector* gradient = style.child("svg:linearGradient")) {
        for (unsigned long index = 0; index < gradient->count(); ++index) {
            const librevenge::RVNGPropertyList& stop = (*gradient)[index];
            const QColor color = colorValue(stop, "svg:stop-color").value_or(Qt::black);
            stops.append({fractionValue(stop, "svg:offset", 0), withOpacity(color, fractionValue(stop, "svg:stop-opacity", opacity))});
        }
    }
    // Without a gradient list, or with an empty one, the start and end colours become two stops,
    // white to black by default.
    if (stops.isEmpty()) {
        stops.append({0.0, withOpacity(colorValue(style, "draw:start-color").value_or(Qt::white), opacity)});
        stops.append({1.0, withOpacity(colorValue(style, "draw:end-color").value_or(Qt::black), opacity)});
    }
    // A stable sort keeps stops that share an offset in their given order, which keeps a hard
    // colour step sharp.
    std::stable_sort(stops.begin(), stops.end(), [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    // libmspub passes a negative focus as the fill colour at both ends and
    // the back colour at 100 + focus percent; Publisher puts the back colour
    // at the ends and the fill colour at -focus percent.
    const double focus = numberValue(style, fillFocusProperty, 0);
    // Only three stops with the same colour at both ends count as this case. With focus -30 the
    // middle colour goes to both ends and the end colour to 0.3; a focus below -100 still places
    // it no further than 1.
    if (focus < 0 && stops.size() == 3 && stops.front().second == stops.back().second) {
        const QColor ends = stops[1].second, between = stops.front().second;
        stops = {{0.0, ends}, {std::min(1.0, -focus / 100), between}, {1.0, ends}};
    }
    return stops;
}

// The colour stops (sorted by offset) give at offset, mixed linearly.
QColor colorAt(const QGradientStops& stops, double offset)
{
    // Needs at least one stop; gradientStops always gives at least two. Stops 0 white and 1 black
    // at offset 0.25 give a colour three quarters white.
    if (offset <= stops.front().first)
        return stops.front().second;
    for (qsizetype index = 1; index < stops.size(); ++index) {
        const auto& [end, endColor] = stops[index];
        if (offset > end)
            continue;
        const auto& [start, startColor] = stops[index - 1];
        // Two stops at the same offset give the later one's colour.
        const double t = end > start ? (offset - start) / (end - start) : 1.0;
        auto mix = [t](float from, float to) { return static_cast<float>(from + (to - from) * t); };
        return QColor::fromRgbF(mix(startColor.redF(), endColor.redF()), mix(startColor.greenF(), endColor.greenF()),
                                mix(startColor.blueF(), endColor.blueF()), mix(startColor.alphaF(), endColor.alphaF()));
    }
    // Offsets past the last stop take its colour.
    return stops.back().second;
}

// Publisher's gradients that run inward: from the outline to the centre
// (libmspub:shade "shape", the outline shrinking about its box's centre), or
// from the box's edges to its centre or a corner (libmspub:shade "center",
// with libmspub:shade-ref-point). The first stop lies on the outline, the
// last at the centre or corner. PDF has no such gradient: it is painted as
// nested bands, fine enough to look smooth. False for other gradients.
bool fillInwardGradient(QPainter& painter, const QPainterPath& path, const librevenge::RVNGPropertyList& style)
{
    const QString shade = textValue(style, "libmspub:shade");
    if (shade != "shape" && shade != "center")
        return false;
    // For "shape" the outline itself shrinks about its box's centre; for "center" the box's
    // rectangle shrinks toward the chosen corner, or toward the centre when the reference point is
    // missing or unknown.
    const QRectF box = path.boundingRect();
    QPainterPath outline = path;
    QPointF focus = box.center();
    if (shade == "center") {
        outline = QPainterPath();
        outline.addRect(box);
        const QString corner = textValue(style, "libmspub:shade-ref-point");
        if (corner == "top-left")
            focus = box.topLeft();
        else if (corner == "top-right")
            focus = box.topRight();
        else if (corner == "bottom-left")
            focus = box.bottomLeft();
        else if (corner == "bottom-right")
            focus = box.bottomRight();
    }
    const QGradientStops stops = gradientStops(style);
    // Band 0 is full size and each later band smaller and painted on top, down to 1/64 of the size
    // for band 63; each takes the colour at its middle, 1/128 for band 0.
    constexpr int bands = 64;
    painter.save();
    // The clip keeps the rectangle of "center" bands inside a shape that is not rectangular;
    // restore drops it again.
    painter.setClipPath(path, Qt::IntersectClip);
    for (int band = 0; band < bands; ++band) {
        const double scale = 1.0 - static_cast<double>(band) / bands;
        QTransform shrink;
        // Translating to the focus, scaling and translating back keeps the focus fixed while the
        // band shrinks toward it.
        shrink.translate(focus.x(), focus.y()).scale(scale, scale).translate(-focus.x(), -focus.y());
        painter.fillPath(shrink.map(outline), colorAt(stops, (band + 0.5) / bands));
    }
    painter.restore();
    return true;
}

QBrush gradientBrush(const librevenge::RVNGPropertyList& style, const QRectF& bounds)
{
    const QGradientStops stops = gradientStops(style);
    const QString kind = textValue(style, "draw:style");
    // These four styles all become one circular gradient whose radius is half the box's diagonal,
    // so it reaches the corners.
    if (kind == "radial" || kind == "ellipsoid" || kind == "square" || kind == "rectangular") {
        QRadialGradient radial(bounds.center(), std::hypot(bounds.width(), bounds.height()) / 2);
        // Radial stops run from the outside (offset 0) to the centre in ODF.
        QGradientStops reversed;
        // Reversing the order and the offsets puts ODF's offset 0.2 at 0.8, counted from the
        // centre.
        for (auto it = stops.crbegin(); it != stops.crend(); ++it)
            reversed.append({1.0 - it->first, it->second});
        radial.setStops(reversed);
        return radial;
    }
    // draw:angle turns the gradient counter-clockwise from top-to-bottom.
    const double angle = qDegreesToRadians(numberValue(style, "draw:angle", 0));
    // Angle 0 gives (0, 1), which on a y-down page runs top to bottom.
    const QPointF direction(-std::sin(angle), std::cos(angle));
    // The box is projected onto the direction so the gradient spans it exactly: half the height at
    // angle 0, and (width + height) / (2√2) at 45 degrees.
    const double halfLength = (std::fabs(direction.x()) * bounds.width() + std::fabs(direction.y()) * bounds.height()) / 2;
    QLinearGradient linear(bounds.center() - direction * halfLength, bounds.center() + direction * halfLength);
    if (kind == "axial") {
        // The stops are squeezed into the first half and mirrored into the second: 0 red and 1
        // blue become red at 0, blue at 0.5 twice, and red at 1.
        QGradientStops mirrored;
        for (const auto& stop : stops)
            mirrored.append({stop.first / 2, stop.second});
        for (auto it = stops.crbegin(); it != stops.crend(); ++it)
            mirrored.append({1.0 - it->first / 2, it->second});
        linear.setStops(mirrored);
    } else {
        // Any other style, an unknown or missing one included, runs linearly.
        linear.setStops(stops);
    }
    return linear;
}

// A picture fills a four-cornered shape as the shape's own frame: a turned
// picture frame arrives as its four corners, from the top-left corner on, so
// the picture turns with it instead of stretching over the bounding box.
std::optional<QTransform> pictureFrameOf(const QPainterPath& path)
{
    // The fill polygon repeats its first point at the end, so a four-cornered shape comes back
    // with five points.
    QPolygonF corners = path.toFillPolygon();
    if (corners.size() == 5 && corners.front() == corners.back())
        corners.removeLast();
    // Shapes with any other corner count, ellipses and rounded rectangles among them, fall back to
    // the bounding box.
    if (corners.size() != 4)
        return std::nullopt;
    QTransform frame;
    // The unit square's corners go to the path's corners in order, so the path's first corner
    // takes the picture's top-left; a quad that cannot be mapped gives nothing.
    if (!QTransform::quadToQuad(QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)}), corners, frame))
        return std::nullopt;
    return frame;
}

// Where the whole picture goes so that only its crop (the fractions cut off
// at each edge) fills frame; a crop that leaves nothing is ignored.
QRectF uncroppedTarget(const librevenge::RVNGPropertyList& style, const QRectF& frame)
{
    const double left = numberValue(style, cropLeftProperty, 0), right = numberValue(style, cropRightProperty, 0);
    const double top = numberValue(style, cropTopProperty, 0), bottom = numberValue(style, cropBottomProperty, 0);
    // Cutting 0.1 at each side of a frame 8 wide keeps 0.8, so the whole picture is 10 wide and
    // starts 1 to the left of the frame.
    const double keptWidth = 1 - left - right, keptHeight = 1 - top - bottom;
    if (keptWidth < 1e-3 || keptHeight < 1e-3)
        return frame;
    const double width = frame.width() / keptWidth, height = frame.height() / keptHeight;
    return QRectF(frame.left() - left * width, frame.top() - top * height, width, height);
}

// What the picture's style says Publisher changes in its pixels.
PixelAdjustments pixelAdjustmentsOf(const librevenge::RVNGPropertyList& style)
{
    PixelAdjustments adjustments;
    // A style without these properties gives contrast 1, brightness 0 and no colours.
    adjustments.contrast = numberValue(style, pictureContrastProperty, 1);
    adjustments.brightness = numberValue(style, pictureBrightnessProperty, 0);
    adjustments.recolor = colorValue(style, pictureRecolorProperty);
    adjustments.transparent = colorValue(style, pictureTransparentProperty);
    return adjustments;
}

void fillShape(QPainter& painter, const QPainterPath& path, const librevenge::RVNGPropertyList& style, PassedPictureSink* passedPictures)
{
    // Values other than these three, such as "none" or nothing, leave the shape unfilled.
    const QString fill = textValue(style, "draw:fill");
    if (fill == "solid") {
        const QColor color = colorValue(style, "draw:fill-color").value_or(Qt::white);
        painter.fillPath(path, withOpacity(color, fractionValue(style, "draw:opacity", 1.0)));
    } else if (fill == "gradient") {
        // An inward gradient paints itself; any other gradient is one brush over the bounding box.
        if (!fillInwardGradient(painter, path, style))
            painter.fillPath(path, gradientBrush(style, path.boundingRect()));
    } else if (fill == "bitmap") {
        const QByteArray data = binaryValue(style, "draw:fill-image");
        painter.save();
        // The clip keeps the picture inside the outline; restore undoes both the clip and any
        // frame transform set below.
        painter.setClipPath(path, Qt::IntersectClip);
        QRectF target = path.boundingRect();
        const QString mimeType = textValue(style, "librevenge:mime-type");
        // Textures and patterns come without style:repeat and are tiled from
        // the top-left corner; pictures are stretched over their frame.
        const bool tiled = textValue(style, "style:repeat").isEmpty() && tilePicture(painter, data, mimeType, target);
        if (!tiled) {
            if (const auto frame = pictureFrameOf(path)) {
                // Draw into the unit square, mapped onto the turned frame.
                painter.setTransform(*frame, true);
                target = QRectF(0, 0, 1, 1);
            }
            drawPicture(painter, data, mimeType, uncroppedTarget(style, target), passedPictures, pixelAdjustmentsOf(style));
        }
        painter.restore();
    }
}

QPen strokePen(const librevenge::RVNGPropertyList& style)
{
    QColor color = colorValue(style, "svg:stroke-color").value_or(Qt::black);
    color = withOpacity(color, fractionValue(style, "svg:stroke-opacity", 1.0));
    QPen pen(color);
    const double width = lengthInInches(style, "svg:stroke-width", 0);
    // A missing or zero width gives Qt's cosmetic hairline, which keeps its thickness at any
    // scale.
    if (width > 0) {
        pen.setWidthF(width);
    } else {
        pen.setWidthF(0);
        pen.setCosmetic(true);
    }
    const QString cap = textValue(style, "svg:stroke-linecap");
    // Unknown or missing values give flat caps and mitred joins.
    pen.setCapStyle(cap == "round" ? Qt::RoundCap : cap == "square" ? Qt::SquareCap : Qt::FlatCap);
    const QString join = textValue(style, "svg:stroke-linejoin");
    pen.setJoinStyle(join == "round" ? Qt::RoundJoin : join == "bevel" ? Qt::BevelJoin : Qt::MiterJoin);
    if (textValue(style, "draw:stroke") == "dash") {
        // Dash lengths are given in inches or as a percentage of the width.
        const double unit = width > 0 ? width : 1.0 / 72;
        auto length = [&](const char* name) {
            const librevenge::RVNGProperty* property = style[name];
            if (!property)
                return 1.0;
            // A missing length counts as one unit; a percentage is taken as its stored number, and
            // any other length is converted to inches and divided by the unit.
            return property->getUnit() == librevenge::RVNG_PERCENT ? property->getDouble() : lengthInInches(style, name, unit) / unit;
        };
        QList<qreal> pattern;
        // draw:dots1 dash-and-gap pairs (one by default) come first, then draw:dots2 pairs (none
        // by default). Each length is kept at 0.1 or more, so a zero length still shows: two dots
        // of 3 with distance 1 give 3, 1, 3, 1.
        for (int dot = 0; dot < static_cast<int>(numberValue(style, "draw:dots1", 1)); ++dot)
            pattern << std::max(0.1, length("draw:dots1-length")) << std::max(0.1, length("draw:distance"));
        for (int dot = 0; dot < static_cast<int>(numberValue(style, "draw:dots2", 0)); ++dot)
            pattern << std::max(0.1, length("draw:dots2-length")) << std::max(0.1, length("draw:distance"));
        pen.setDashPattern(pattern);
    }
    return pen;
}

} // namespace

ShapeOutline shapeOutline(const DrawingCall& call)
{
    ShapeOutline outline;
    const librevenge::RVNGPropertyList& properties = call.properties;
    switch (call.kind) {
    case DrawingCallKind::DrawRectangle: {
        const QRectF rectangle(pointOf(properties),
                               QSizeF(lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0)));
        const double radiusX = lengthInInches(properties, "svg:rx", 0), radiusY = lengthInInches(properties, "svg:ry", 0);
        // Either radius above zero rounds the corners; both are absolute lengths in inches.
        if (radiusX > 0 || radiusY > 0)
            outline.path.addRoundedRect(rectangle, radiusX, radiusY);
        else
            outline.path.addRect(rectangle);
        break;
    }
    case DrawingCallKind::DrawEllipse: {
        const QPointF center = pointOf(properties, "svg:cx", "svg:cy");
        // Negative radii are taken as positive.
        const double radiusX = std::fabs(lengthInInches(properties, "svg:rx", 0)),
                     radiusY = std::fabs(lengthInInches(properties, "svg:ry", 0));
        outline.path.addEllipse(center, radiusX, radiusY);
        const double rotation = numberValue(properties, "librevenge:rotate", 0);
        if (rotation != 0) {
            QTransform turn;
            // Qt's positive rotation turns clockwise on a y-down page, so negating it turns
            // positive values counter-clockwise, about the ellipse's centre.
            turn.translate(center.x(), center.y()).rotate(-rotation).translate(-center.x(), -center.y());
            outline.path = turn.map(outline.path);
        }
        break;
    }
    case DrawingCallKind::DrawPolygon: {
        // libmspub draws a straight line as a polygon of its two ends; closed,
        // its stroke would run back over itself and fill a dash pattern's gaps.
        const librevenge::RVNGPropertyListVector* points = properties.child("svg:points");
        // Two points draw an open line; no points count as closed but leave an empty path, which
        // paints nothing.
        outline.closed = !points || points->count() > 2;
        outline.path = pointsPath(properties, outline.closed);
        break;
    }
    case DrawingCallKind::DrawPolyline:
    case DrawingCallKind::DrawConnector:
        // Polylines and connectors stay open, so they are never filled.
        outline.path = pointsPath(properties, false);
        outline.closed = false;
        break;
    case DrawingCallKind::DrawPath:
        outline.path = svgPath(properties, outline.closed);
        break;
    // Any other kind gives an empty outline, which paintShape skips.
    default:
        break;
    }
    return outline;
}

bool isOutlineWithRaisedTop(const DrawingCall& fill, const librevenge::RVNGPropertyList& fillStyle, const DrawingCall& outline,
                            const librevenge::RVNGPropertyList& outlineStyle)
{
    // Only a filled, unstroked polygon followed by an unfilled polygon qualifies; when it does,
    // the caller draws the earlier polygon's outline with the later one's style.
    if (fill.kind != DrawingCallKind::DrawPolygon || outline.kind != DrawingCallKind::DrawPolygon
        || textValue(fillStyle, "draw:fill") == "none" || textValue(fillStyle, "draw:stroke") != "none"
        || textValue(outlineStyle, "draw:fill") != "none")
        return false;
    const double width = lengthInInches(outlineStyle, "svg:stroke-width", 0);
    // Corners from the top left round, the first repeated at the end.
    const QList<QPointF> box = pointsOf(fill.properties), drawn = pointsOf(outline.properties);
    // Both polygons need four corners plus the repeated first, and the border a width.
    if (width <= 0 || box.size() != 5 || drawn.size() != 5)
        return false;
    // From the bottom-left corner up to the top-left one, which holds even when the box is turned.
    const QPointF up = box[0] - box[3];
    const double height = std::hypot(up.x(), up.y());
    if (height <= 0)
        return false;
    const QPointF unitUp = up / height;
    // The grown box's centre lies a quarter width above the box's, unturned;
    // turning about it instead shifts every corner by this much.
    const QPointF shift = QPointF(0, -width / 4) - unitUp * width / 4;
    for (qsizetype index = 0; index < box.size(); ++index) {
        // Indexes 0, 1 and the repeat at 4 are top corners; 2 and 3 are bottom ones.
        const bool top = index % 4 < 2;
        // Unturned, with width 0.1, unitUp is (0, -1) and the shift is zero, so the top corners
        // are expected 0.05 inch higher and the bottom ones unmoved.
        const QPointF expected = box[index] + shift + (top ? unitUp * width / 2 : QPointF());
        // libmspub halves the width in whole EMUs (1/914400 inch).
        if (QLineF(expected, drawn[index]).length() > 1e-5)
            return false;
    }
    return true;
}

void paintShape(QPainter& painter, const ShapeOutline& outline, const librevenge::RVNGPropertyList& style,
                PassedPictureSink* passedPictures)
{
    // An empty outline paints nothing, not even its shadow.
    if (outline.path.isEmpty())
        return;
    QPainterPath path = outline.path;
    // Publisher fills self-crossing outlines by the winding rule libmspub gives.
    path.setFillRule(textValue(style, "svg:fill-rule") == "evenodd" ? Qt::OddEvenFill : Qt::WindingFill);
    const QString stroke = textValue(style, "draw:stroke");
    // Stroke values other than these two draw no line.
    const bool stroked = stroke == "solid" || stroke == "dash";
    // This decides the shadow alone: fillShape runs for every closed outline and itself skips an
    // empty or "none" fill.
    const bool filled = outline.closed && !textValue(style, "draw:fill").isEmpty() && textValue(style, "draw:fill") != "none";
    // The shadow comes first, so the shape covers it; its stroke uses the shape's pen with the
    // shadow's colour.
    if (const std::optional<Shadow> shadow = shadowOf(style)) {
        // The shadow is the shape's silhouette, moved and painted in one colour.
        const QPainterPath moved = path.translated(shadow->offset);
        if (filled)
            painter.fillPath(moved, shadow->color);
        if (stroked) {
            QPen pen = strokePen(style);
            pen.setColor(shadow->color);
            painter.strokePath(moved, pen);
        }
    }
    // Filling before stroking keeps the whole line width on top of the fill's edge.
    if (outline.closed)
        fillShape(painter, path, style, passedPictures);
    if (stroked)
        painter.strokePath(path, strokePen(style));
}

std::optional<Shadow> shadowOf(const librevenge::RVNGPropertyList& style)
{
    // Only "visible" casts a shadow; a missing offset leaves it right under the shape, gray unless
    // a colour is given.
    if (textValue(style, "draw:shadow") != "visible")
        return std::nullopt;
    const QColor color = colorValue(style, "draw:shadow-color").value_or(Qt::gray);
    return Shadow{QPointF(lengthInInches(style, "draw:shadow-offset-x", 0), lengthInInches(style, "draw:shadow-offset-y", 0)),
                  withOpacity(color, fractionValue(style, "draw:shadow-opacity", 1.0))};
}

} // namespace zentrope::render
