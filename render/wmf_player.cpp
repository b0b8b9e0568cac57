// Plays Windows metafile records on a QPainter: pens, brushes and fonts in an
// object table, polygons, lines, ellipses, arcs, rectangles, text and device-
// independent bitmaps, under the window origin and extent the file sets.
#include "render/wmf_player.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QtEndian>
#include <QtMath>

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace zentrope::render {
namespace {

// First doubleword of a placeable file, whose 22-byte prefix holds bounds ahead of the standard
// header; looksLikeWmf and playWmf both test for it.
constexpr quint32 placeableKey = 0x9AC6CDD7;

// Function numbers read from the word after each record's size; playRecord switches on them and
// ignores any number that is not listed here.
enum Record : quint16 {
    SaveDc = 0x001E, CreatePalette = 0x00F7, SetBackgroundMode = 0x0102, SetPolygonFillMode = 0x0106,
    RestoreDc = 0x0127, SelectObject = 0x012D, SetTextAlign = 0x012E, DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0, CreatePatternBrush = 0x01F9, SetBackgroundColor = 0x0201, SetTextColor = 0x0209,
    SetWindowOrigin = 0x020B, SetWindowExtent = 0x020C, LineTo = 0x0213, MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA, CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324, Polyline = 0x0325, IntersectClipRectangle = 0x0416, Ellipse = 0x0418,
    Rectangle = 0x041B, TextOut = 0x0521, PolyPolygon = 0x0538, PatternBlit = 0x061D,
    RoundRectangle = 0x061C, CreateRegion = 0x06FF, Arc = 0x0817, Pie = 0x081A, Chord = 0x0830,
    DibBitBlit = 0x0940, ExtTextOut = 0x0A32, DibStretchBlit = 0x0B41, StretchDib = 0x0F43,
};

struct WmfPen { QPen pen; bool visible = true; };
struct WmfBrush { QBrush brush; };
struct WmfFont { QFont font; double height = 12; double escapementDegrees = 0; };
// Stands for a created object that is never drawn with (palette, pattern brush from a bitmap,
// region), so that it still takes a slot and later object indices line up.
struct OtherObject {};
using WmfObject = std::variant<WmfPen, WmfBrush, WmfFont, OtherObject>;

// The state that SaveDc pushes and RestoreDc brings back as a whole; the defaults (black hairline
// pen, white brush, 1 × 1 window) apply until records change them.
struct DeviceState {
    WmfPen pen{QPen(Qt::black, 0), true};
    QBrush brush{Qt::white};
    WmfFont font;
    QColor textColor{Qt::black};
    QColor backgroundColor{Qt::white};
    bool opaqueBackground = false;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
    QPointF windowOrigin;
    QSizeF windowExtent{1, 1};
};

// Reads one record's parameters as little-endian words counted from just after the six-byte
// size-and-function header; a word beyond the record's end reads as 0, so a short record draws
// with zeros rather than reading into the next one.
class RecordReader {
public:
    RecordReader(const QByteArray& data, qsizetype offset, qsizetype size) : m_data(data), m_offset(offset), m_end(offset + size) {}
    bool has(qsizetype bytes) const { return m_offset + bytes <= m_end; }
    qint16 signedWord(qsizetype index) const { return has16(index) ? qFromLittleEndian<qint16>(m_data.constData() + m_offset + index * 2) : 0; }
    quint16 word(qsizetype index) const { return static_cast<quint16>(signedWord(index)); }
    // Low word first: words 0x5678 then 0x1234 give 0x12345678.
    quint32 doubleWord(qsizetype index) const { return word(index) | (static_cast<quint32>(word(index + 1)) << 16); }
    qsizetype wordCount() const { return (m_end - m_offset) / 2; }
    // The rest of the record from the given word on, or empty when that word lies past its end.
    QByteArray bytesFromWord(qsizetype index) const
    {
        const qsizetype start = m_offset + index * 2;
        return start < m_end ? m_data.mid(start, m_end - start) : QByteArray();
    }
    // Red sits in the lowest byte, then green, then blue; the top byte is not read. 0x00FF8000
    // gives red 0x00, green 0x80, blue 0xFF.
    QColor color(qsizetype index) const
    {
        const quint32 value = doubleWord(index);
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
    // x comes before y here, which is the order of polygon points; records that store y first read
    // their words one by one instead.
    QPointF point(qsizetype index) const { return QPointF(signedWord(index), signedWord(index + 1)); }

private:
    bool has16(qsizetype index) const { return m_offset + index * 2 + 2 <= m_end; }
    const QByteArray& m_data;
    qsizetype m_offset;
    qsizetype m_end;
};

// Windows rectangles come as bottom, right, top, left in the record.
QRectF rectangleFrom(const RecordReader& record, qsizetype firstIndex)
{
    const double bottom = record.signedWord(firstIndex), right = record.signedWord(firstIndex + 1);
    const double top = record.signedWord(firstIndex + 2), left = record.signedWord(firstIndex + 3);
    // normalized() makes width and height positive when the file gives the corners swapped: left
    // 10, right 2 becomes x 2, width 8.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

// Word 0 is the style, word 1 the width and words 3–4 the colour. A width of 0 or 1 becomes a
// cosmetic pen, one device pixel at any scale; a wider pen is in window units and scales with the
// window mapping.
QPen penFrom(const RecordReader& record)
{
    const quint16 style = record.word(0);
    QPen pen(record.color(3));
    const double width = std::abs(record.signedWord(1));
    pen.setWidthF(width);
    pen.setCosmetic(width <= 1);
    if (width <= 1)
        pen.setWidthF(0);
    // The style's low four bits pick the dash pattern; 5 draws nothing and any value from 6 up is
    // clamped to 6 and drawn solid.
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    pen.setStyle(styles[std::min<int>(style & 0x0F, 6)]);
    // The cap sits in bits 8–11 and the join in bits 12–15; 0 and any value not tested give round.
    const int cap = style & 0x0F00, join = style & 0xF000;
    pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    return pen;
}

// Word 0 is the style, words 1–2 the colour and word 3 the hatch kind. Style 0 is solid and 2
// hatched, with hatch kinds above 5 clamped to 5; every other style paints nothing.
QBrush brushFrom(const RecordReader& record)
{
    const quint16 style = record.word(0);
    const QColor color = record.color(1);
    switch (style) {
    case 0:
        return QBrush(color);
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, hatches[std::min<int>(record.word(3), 5)]);
    }
    default:
        return Qt::NoBrush;
    }
}

WmfFont fontFrom(const RecordReader& record)
{
    WmfFont result;
    result.height = std::max(1, std::abs(static_cast<int>(record.signedWord(0))));
    // A positive height is the cell height, of which the em is about 7/8.
    if (record.signedWord(0) > 0)
        result.height *= 0.87;
    result.escapementDegrees = record.signedWord(2) / 10.0;
    const QByteArray name = record.bytesFromWord(9).left(32);
    // The name is at most 32 bytes and ends at its first NUL; an empty name falls back to
    // Liberation Sans.
    QString family = QString::fromLatin1(name.left(name.indexOf('\0') >= 0 ? name.indexOf('\0') : name.size()));
    result.font = QFont(family.isEmpty() ? QStringLiteral("Liberation Sans") : family);
    // Laid out at a fixed 1000 pixels; drawText scales by height / 1000, so the metrics it takes
    // keep their precision at any window scale.
    result.font.setPixelSize(1000);
    const int weight = record.signedWord(4);
    // A weight of 600 or more is bold; every lighter weight, including 0, is normal.
    result.font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    const quint16 italicUnderline = record.word(5);
    result.font.setItalic((italicUnderline & 0xFF) != 0);
    result.font.setUnderline((italicUnderline >> 8) != 0);
    result.font.setStrikeOut((record.word(6) & 0xFF) != 0);
    return result;
}

class Player {
public:
    Player(QPainter& painter, const QByteArray& data, const QRectF& target) : m_painter(painter), m_data(data), m_target(target) {}

    // The window is found before any record plays, so drawing that precedes SetWindowOrigin or
    // SetWindowExtent is still mapped. The caller's transform is kept as the base that each window
    // change composes with, so changes replace one another instead of piling up. Everything is
    // clipped to the target.
    void play(qsizetype firstRecord, std::optional<QRectF> placeableBounds)
    {
        findWindow(firstRecord, placeableBounds);
        m_painter.save();
        m_painter.setClipRect(m_target, Qt::IntersectClip);
        const QTransform base = m_painter.worldTransform();
        m_baseTransform = base;
        applyWindow();
        qsizetype offset = firstRecord;
        // Each record starts with its size in words and its function; a record of 5 words at
        // offset 18 has parameters at bytes 24–27 and the next record at 28.
        while (offset + 6 <= m_data.size()) {
            const quint32 sizeInWords = qFromLittleEndian<quint32>(m_data.constData() + offset);
            const quint16 function = qFromLittleEndian<quint16>(m_data.constData() + offset + 4);
            // Function 0 ends the file; a size under 3 words could not hold its own header and
            // would stop the offset from moving forward.
            if (function == 0 || sizeInWords < 3)
                break;
            // The size is cut at the end of the data, so the last record's reader never reaches
            // past it.
            const qsizetype size = std::min<qsizetype>(static_cast<qsizetype>(sizeInWords) * 2, m_data.size() - offset);
            playRecord(function, RecordReader(m_data, offset + 6, size - 6));
            offset += static_cast<qsizetype>(sizeInWords) * 2;
        }
        // Painter states still pushed by SaveDc records with no matching RestoreDc are popped
        // here, so the painter returns to the caller's state.
        while (!m_saved.empty()) {
            m_saved.pop_back();
            m_painter.restore();
        }
        m_painter.restore();
    }

private:
    // The placeable header's bounds are the first guess; the first SetWindowOrigin and the first
    // SetWindowExtent anywhere in the records replace them, and the scan stops once both are
    // found.
    void findWindow(qsizetype offset, std::optional<QRectF> placeableBounds)
    {
        if (placeableBounds) {
            m_state.windowOrigin = placeableBounds->topLeft();
            m_state.windowExtent = placeableBounds->size();
        }
        bool originFound = false, extentFound = false;
        while (offset + 6 <= m_data.size() && !(originFound && extentFound)) {
            const quint32 sizeInWords = qFromLittleEndian<quint32>(m_data.constData() + offset);
            const quint16 function = qFromLittleEndian<quint16>(m_data.constData() + offset + 4);
            if (function == 0 || sizeInWords < 3)
                break;
            const RecordReader record(m_data, offset + 6, std::min<qsizetype>(sizeInWords * 2, m_data.size() - offset) - 6);
            if (function == SetWindowOrigin && !originFound) {
                // Both window records store y in word 0 and x in word 1.
                m_state.windowOrigin = QPointF(record.signedWord(1), record.signedWord(0));
                originFound = true;
            } else if (function == SetWindowExtent && !extentFound) {
                m_state.windowExtent = QSizeF(record.signedWord(1), record.signedWord(0));
                extentFound = true;
            }
            offset += static_cast<qsizetype>(sizeInWords) * 2;
        }
    }

    // Maps the window onto the target: windowOrigin lands on the target's top-left corner and
    // origin + extent on its bottom-right one. Origin (0, 0), extent (1000, 500) and target (10,
    // 20, 200, 100) give scale 0.2, and window point (500, 250) lands on (110, 70). A negative
    // extent mirrors the picture; a zero one keeps the mapping already set.
    void applyWindow()
    {
        const QSizeF extent = m_state.windowExtent;
        if (extent.width() == 0 || extent.height() == 0)
            return;
        QTransform transform;
        transform.translate(m_target.left(), m_target.top());
        transform.scale(m_target.width() / extent.width(), m_target.height() / extent.height());
        transform.translate(-m_state.windowOrigin.x(), -m_state.windowOrigin.y());
        // The window mapping is applied first, then the caller's transform.
        m_painter.setWorldTransform(transform * m_baseTransform);
    }

    // A new object takes the lowest free slot, so a slot freed by DeleteObject is reused by the
    // next created object, and the indices that SelectObject and DeleteObject read count the same
    // way.
    void addObject(WmfObject object)
    {
        for (auto& slot : m_objects) {
            if (!slot) {
                slot = std::move(object);
                return;
            }
        }
        m_objects.push_back(std::move(object));
    }

    // An index past the table or of a deleted slot is ignored, and so is an OtherObject. The
    // object is copied into the state, so deleting it later leaves the current pen, brush or font
    // in use.
    void selectObject(quint16 index)
    {
        if (index >= m_objects.size() || !m_objects[index])
            return;
        const WmfObject& object = *m_objects[index];
        if (const auto* pen = std::get_if<WmfPen>(&object))
            m_state.pen = *pen;
        else if (const auto* brush = std::get_if<WmfBrush>(&object))
            m_state.brush = brush->brush;
        else if (const auto* font = std::get_if<WmfFont>(&object))
            m_state.font = *font;
    }

    // The fill goes first so that the outline is drawn over it.
    void fillAndStroke(const QPainterPath& path)
    {
        if (m_state.brush.style() != Qt::NoBrush)
            m_painter.fillPath(path, m_state.brush);
        strokeOnly(path);
    }

    void strokeOnly(const QPainterPath& path)
    {
        if (m_state.pen.pen.style() != Qt::NoPen)
            m_painter.strokePath(path, m_state.pen.pen);
    }

    // Reads count points from the given word on, two words each, x then y.
    QPolygonF polygonFrom(const RecordReader& record, qsizetype countIndex, qsizetype count) const
    {
        QPolygonF polygon;
        for (qsizetype index = 0; index < count; ++index)
            polygon << record.point(countIndex + index * 2);
        return polygon;
    }

    // Word 0–1 are the end point (y, x), words 2–3 the start point and words 4–7 the bounding box.
    // The sweep runs counter-clockwise from start to end: start at the right (0°) and end at the
    // top (90°) sweep 90°; the reverse gives −90 + 360 = 270°, and equal angles give a full 360°.
    void drawArcLike(quint16 function, const RecordReader& record)
    {
        const QPointF end(record.signedWord(1), record.signedWord(0));
        const QPointF start(record.signedWord(3), record.signedWord(2));
        const QRectF box = rectangleFrom(record, 4);
        const QPointF center = box.center();
        // Angles on the ellipse, counter-clockwise in Qt's y-down space.
        auto angleOf = [&](QPointF point) {
            // Scaling dy by the width and dx by the height turns a point on the ellipse into its
            // angle on a circle, the angle that arcTo takes; y is negated because it grows
            // downwards.
            return qRadiansToDegrees(std::atan2(-(point.y() - center.y()) * box.width(), (point.x() - center.x()) * box.height()));
        };
        const double startAngle = angleOf(start);
        double sweep = angleOf(end) - startAngle;
        if (sweep <= 0)
            sweep += 360;
        QPainterPath path;
        // A pie closes through the centre, a chord with a straight line between the arc's ends;
        // both are filled, while a plain arc is only stroked.
        if (function == Pie) {
            path.moveTo(center);
            path.arcTo(box, startAngle, sweep);
            path.closeSubpath();
            fillAndStroke(path);
        } else {
            path.arcMoveTo(box, startAngle);
            path.arcTo(box, startAngle, sweep);
            if (function == Chord) {
                path.closeSubpath();
                fillAndStroke(path);
            } else {
                strokeOnly(path);
            }
        }
    }

    // The bytes are read as Latin-1; text of only blanks draws nothing, not even its background.
    void drawText(QPointF origin, const QByteArray& bytes)
    {
        const QString text = QString::fromLatin1(bytes);
        if (text.trimmed().isEmpty())
            return;
        const WmfFont& font = m_state.font;
        m_painter.save();
        m_painter.translate(origin);
        const bool flippedY = m_state.windowExtent.height() < 0;
        // When the window's height is negative, the y axis is already flipped, so both the turn
        // and the vertical scale change sign to keep the letters upright.
        m_painter.rotate(flippedY ? font.escapementDegrees : -font.escapementDegrees);
        const double scale = font.height / 1000.0;
        m_painter.scale(scale, flippedY ? -scale : scale);
        m_painter.setFont(font.font);
        const QFontMetricsF metrics(font.font, m_painter.device());
        const double width = metrics.horizontalAdvance(text);
        double x = 0, y = 0;
        // Bits 1–2 of the alignment choose the horizontal place: 6 centres the text on the point,
        // 2 ends it there, anything else starts it there.
        const quint16 horizontal = m_state.textAlign & 0x06;
        if (horizontal == 6)
            x = -width / 2;
        else if (horizontal == 2)
            x = -width;
        // Bits 3–4 choose the vertical place: 0 puts the top of the text at the point, 8 its
        // bottom, and 24 its baseline, left at the point.
        const quint16 vertical = m_state.textAlign & 0x18;
        if (vertical == 0)
            y = metrics.ascent();
        else if (vertical == 8)
            y = -metrics.descent();
        // An opaque background fills the text's whole cell, from ascent to descent, under the
        // letters.
        if (m_state.opaqueBackground)
            m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), m_state.backgroundColor);
        m_painter.setPen(m_state.textColor);
        m_painter.drawText(QPointF(x, y), text);
        m_painter.restore();
    }

    void drawBitmap(const QByteArray& dib, const QRectF& destination, const QRectF& source, quint32 rasterOperation)
    {
        QImage image = imageFromDib(dib);
        if (image.isNull())
            return;
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Masked clip art pairs an AND of a mask with an OR or XOR of the
        // picture; drawn as plain pictures, the mask's white and the
        // picture's black must show the background through.
        const quint32 operation = rasterOperation >> 16;
        // The raster operation is the doubleword's high word; 1 marks that no colour turns
        // transparent, since no qRgb value, whose alpha is always 255, equals it.
        const QRgb transparentColor = operation == 0x88 ? qRgb(255, 255, 255) : (operation == 0xEE || operation == 0x66) ? qRgb(0, 0, 0) : 1;
        // Pixels whose colour matches, alpha left out of the match, become fully transparent.
        if (transparentColor != 1) {
            for (int y = 0; y < image.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (transparentColor & 0xFFFFFF))
                        line[x] = 0;
            }
        }
        QRectF from = source;
        // An empty or negative source rectangle draws the whole image.
        if (from.width() <= 0 || from.height() <= 0)
            from = QRectF(0, 0, image.width(), image.height());
        m_painter.drawImage(destination.normalized(), image, from);
    }

    void playRecord(quint16 function, const RecordReader& record)
    {
        switch (function) {
        // SaveDc saves both the record state and the painter, so a clip set by
        // IntersectClipRectangle is undone by the matching RestoreDc; a RestoreDc with nothing
        // saved is ignored.
        case SaveDc:
            m_saved.push_back(m_state);
            m_painter.save();
            break;
        case RestoreDc:
            if (!m_saved.empty()) {
                m_state = m_saved.back();
                m_saved.pop_back();
                m_painter.restore();
            }
            break;
        case SetWindowOrigin:
            m_state.windowOrigin = QPointF(record.signedWord(1), record.signedWord(0));
            applyWindow();
            break;
        case SetWindowExtent:
            m_state.windowExtent = QSizeF(record.signedWord(1), record.signedWord(0));
            applyWindow();
            break;
        // Mode 2 is opaque; every other mode leaves the background of text alone.
        case SetBackgroundMode:
            m_state.opaqueBackground = record.word(0) == 2;
            break;
        case SetBackgroundColor:
            m_state.backgroundColor = record.color(0);
            break;
        case SetTextColor:
            m_state.textColor = record.color(0);
            break;
        case SetTextAlign:
            m_state.textAlign = record.word(0);
            break;
        // Mode 2 is winding; every other mode is alternate (odd-even).
        case SetPolygonFillMode:
            m_state.fillRule = record.word(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case CreatePenIndirect: {
            WmfPen pen{penFrom(record), true};
            addObject(pen);
            break;
        }
        case CreateBrushIndirect:
            addObject(WmfBrush{brushFrom(record)});
            break;
        // The bitmap begins at word 2; one that cannot be read still adds a gray brush, so the
        // slot is filled and the indices after it stay right.
        case DibCreatePatternBrush: {
            const QImage pattern = imageFromDib(record.bytesFromWord(2));
            addObject(WmfBrush{pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern)});
            break;
        }
        case CreateFontIndirect:
            addObject(fontFrom(record));
            break;
        case CreatePalette:
        case CreatePatternBrush:
        case CreateRegion:
            addObject(OtherObject{});
            break;
        case SelectObject:
            selectObject(record.word(0));
            break;
        // Frees the slot for the next created object; an object already selected stays in use.
        case DeleteObject:
            if (record.word(0) < m_objects.size())
                m_objects[record.word(0)].reset();
            break;
        case MoveTo:
            m_state.position = QPointF(record.signedWord(1), record.signedWord(0));
            break;
        // Strokes from the current position, then moves it to the line's end.
        case LineTo: {
            const QPointF to(record.signedWord(1), record.signedWord(0));
            QPainterPath path(m_state.position);
            path.lineTo(to);
            strokeOnly(path);
            m_state.position = to;
            break;
        }
        case Polygon:
        case Polyline: {
            // The count is cut to the points the record holds: a count of 10 in a record of 9
            // words gives (9 − 1) / 2 = 4 points.
            const qsizetype count = std::min<qsizetype>(record.word(0), (record.wordCount() - 1) / 2);
            QPainterPath path;
            path.setFillRule(m_state.fillRule);
            path.addPolygon(polygonFrom(record, 1, count));
            if (function == Polygon) {
                path.closeSubpath();
                fillAndStroke(path);
            } else {
                strokeOnly(path);
            }
            break;
        }
        // Word 0 is the number of polygons, then one point count for each, then all their points
        // in turn. They form one path, so the fill rule decides across polygons and an inner
        // polygon can cut a hole.
        case PolyPolygon: {
            const quint16 polygons = record.word(0);
            QPainterPath path;
            path.setFillRule(m_state.fillRule);
            qsizetype pointIndex = 1 + polygons;
            for (quint16 polygon = 0; polygon < polygons; ++polygon) {
                const qsizetype count = std::min<qsizetype>(record.word(1 + polygon), std::max<qsizetype>(0, (record.wordCount() - pointIndex) / 2));
                path.addPolygon(polygonFrom(record, pointIndex, count));
                path.closeSubpath();
                pointIndex += count * 2;
            }
            fillAndStroke(path);
            break;
        }
        case Rectangle: {
            QPainterPath path;
            path.addRect(rectangleFrom(record, 0));
            fillAndStroke(path);
            break;
        }
        case RoundRectangle: {
            QPainterPath path;
            // Word 0 is the corner ellipse's height and word 1 its width; Qt's radii are half of
            // each. The rectangle follows from word 2.
            path.addRoundedRect(rectangleFrom(record, 2), std::abs(record.signedWord(1)) / 2.0, std::abs(record.signedWord(0)) / 2.0);
            fillAndStroke(path);
            break;
        }
        case Ellipse: {
            QPainterPath path;
            path.addEllipse(rectangleFrom(record, 0));
            fillAndStroke(path);
            break;
        }
        case Arc:
        case Pie:
        case Chord:
            drawArcLike(function, record);
            break;
        // The rectangle is in window units, clips by intersection, and stays until a RestoreDc or
        // the end of playing.
        case IntersectClipRectangle:
            m_painter.setClipRect(rectangleFrom(record, 0), Qt::IntersectClip);
            break;
        case PatternBlit: {
            // Words 5 and 4 are the left and top, 3 and 2 the width and height; the raster
            // operation in words 0–1 is not read, and the area is filled with the current brush.
            const QRectF area(record.signedWord(5), record.signedWord(4), record.signedWord(3), record.signedWord(2));
            if (m_state.brush.style() != Qt::NoBrush)
                m_painter.fillRect(area.normalized(), m_state.brush);
            break;
        }
        case TextOut: {
            const quint16 length = record.word(0);
            // Word 0 is the length in bytes, and the text from word 1 is padded to whole words,
            // then y and x follow: a length of 5 takes 3 words, so y is word 4 and x word 5.
            const qsizetype coordinates = 1 + (length + 1) / 2;
            drawText(QPointF(record.signedWord(coordinates + 1), record.signedWord(coordinates)), record.bytesFromWord(1).left(length));
            break;
        }
        case ExtTextOut: {
            const QPointF origin(record.signedWord(1), record.signedWord(0));
            const quint16 length = record.word(2);
            const quint16 options = record.word(3);
            // A rectangle (words 4–7: left, top, right, bottom) is present only when the opaque
            // (2) or clipping (4) option is set, which puts the text at word 8 instead of 4.
            const qsizetype textIndex = (options & 0x0006) ? 8 : 4;
            if (options & 0x0002 && m_state.opaqueBackground)
                m_painter.fillRect(QRectF(QPointF(record.signedWord(4), record.signedWord(5)), QPointF(record.signedWord(6), record.signedWord(7))).normalized(), m_state.backgroundColor);
            drawText(origin, record.bytesFromWord(textIndex).left(length));
            break;
        }
        case StretchDib:
            // Words 0–1 are the raster operation and word 2 is skipped; the source's height,
            // width, y and x are words 3–6, the destination's words 7–10, and the bitmap starts at
            // word 11.
            drawBitmap(record.bytesFromWord(11),
                       QRectF(record.signedWord(10), record.signedWord(9), record.signedWord(8), record.signedWord(7)),
                       QRectF(record.signedWord(6), record.signedWord(5), record.signedWord(4), record.signedWord(3)), record.doubleWord(0));
            break;
        case DibStretchBlit:
            // Without the word StretchDib has at 2, every field sits one word lower and the bitmap
            // starts at word 10; a record of 12 words or fewer holds no bitmap and draws nothing.
            if (record.wordCount() > 12)
                drawBitmap(record.bytesFromWord(10),
                           QRectF(record.signedWord(9), record.signedWord(8), record.signedWord(7), record.signedWord(6)),
                           QRectF(record.signedWord(5), record.signedWord(4), record.signedWord(3), record.signedWord(2)), record.doubleWord(0));
            break;
        case DibBitBlit:
            // The source has no size of its own: it takes the destination's width and height
            // (words 5 and 4) with its own x and y (words 3 and 2).
            if (record.wordCount() > 10)
                drawBitmap(record.bytesFromWord(8),
                           QRectF(record.signedWord(7), record.signedWord(6), record.signedWord(5), record.signedWord(4)),
                           QRectF(record.signedWord(3), record.signedWord(2), record.signedWord(5), record.signedWord(4)), record.doubleWord(0));
            break;
        default:
            break;
        }
    }

    QPainter& m_painter;
    const QByteArray& m_data;
    QRectF m_target;
    QTransform m_baseTransform;
    DeviceState m_state;
    std::vector<DeviceState> m_saved;
    std::vector<std::optional<WmfObject>> m_objects;
};

} // namespace

// The standard header takes 18 bytes, so a placeable file needs at least 22 + 18 = 40. Otherwise
// the file type must be 1 or 2 and the header 9 words long.
bool looksLikeWmf(const QByteArray& data)
{
    if (data.size() < 18)
        return false;
    if (qFromLittleEndian<quint32>(data.constData()) == placeableKey)
        return data.size() >= 40;
    const quint16 type = qFromLittleEndian<quint16>(data.constData());
    const quint16 headerWords = qFromLittleEndian<quint16>(data.constData() + 2);
    return (type == 1 || type == 2) && headerWords == 9;
}

bool playWmf(QPainter& painter, const QByteArray& data, const QRectF& target)
{
    if (!looksLikeWmf(data))
        return false;
    qsizetype header = 0;
    std::optional<QRectF> bounds;
    // The placeable bounds are the signed words at bytes 6, 8, 10 and 12: left, top, right,
    // bottom.
    if (qFromLittleEndian<quint32>(data.constData()) == placeableKey) {
        const auto word = [&](int offset) { return static_cast<double>(qFromLittleEndian<qint16>(data.constData() + offset)); };
        bounds = QRectF(QPointF(word(6), word(8)), QPointF(word(10), word(12)));
        header = 22;
    }
    const quint16 headerWords = qFromLittleEndian<quint16>(data.constData() + header + 2);
    // Records start after the standard header, whose size in words is read at its own byte 2.
    Player(painter, data, target).play(header + headerWords * 2, bounds);
    return true;
}

// Puts a 14-byte BMP file header in front of the bitmap so that Qt's BMP reader can load it; the
// header gives the file size and where the pixel bits start, past the info header and the colour
// table.
QImage imageFromDib(const QByteArray& dib)
{
    if (dib.size() < 12)
        return {};
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
    quint32 paletteBytes = 0;
    if (headerSize == 12) {
        const quint16 bitCount = qFromLittleEndian<quint16>(dib.constData() + 10);
        // A core header of 12 bytes has 3-byte colour entries, 2^bits of them up to 8 bits per
        // pixel, and none above.
        paletteBytes = bitCount <= 8 ? (1u << bitCount) * 3 : 0;
    } else if (headerSize >= 40 && dib.size() >= 40) {
        const quint16 bitCount = qFromLittleEndian<quint16>(dib.constData() + 14);
        const quint32 compression = qFromLittleEndian<quint32>(dib.constData() + 16);
        const quint32 colorsUsed = qFromLittleEndian<quint32>(dib.constData() + 32);
        // An info header has 4-byte entries: colorsUsed of them, or else 2^bits up to 8 bits per
        // pixel. An 8-bit bitmap with a 40-byte header and colorsUsed 0 has 256 × 4 = 1024 bytes
        // of colours, so its bits start at 14 + 40 + 1024 = 1078.
        paletteBytes = (colorsUsed ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0)) * 4;
        // Compression 3 with a 40-byte header has three 4-byte colour masks after the header,
        // which are counted with the colour table.
        if (compression == 3 && headerSize == 40)
            paletteBytes += 12;
    } else {
        return {};
    }
    QByteArray file("BM");
    const quint32 fileSize = 14 + static_cast<quint32>(dib.size());
    const quint32 bitsOffset = 14 + headerSize + paletteBytes;
    char header[12] = {};
    qToLittleEndian<quint32>(fileSize, header);
    qToLittleEndian<quint32>(bitsOffset, header + 8);
    file.append(header, 12);
    file.append(dib);
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

} // namespace zentrope::render
