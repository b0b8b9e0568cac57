// Plays Windows metafile records on a QPainter: shapes, text and bitmaps
// drawn with the device state the records build, under the window origin
// and extent the file sets.
#include "render/pictures/wmf_player.h"

#include "render/pictures/dib.h"
#include "render/pictures/wmf_constants.h"
#include "render/pictures/wmf_gdi_state.h"
#include "render/pictures/wmf_raster.h"
#include "render/pictures/wmf_records.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace zentrope::render {
namespace {

using namespace wmf;

// Plays one metafile on a painter. Each SaveDC pushes both the GDI state and the painter, and
// RestoreDC pops the same number of each. Clips from IntersectClipRect and window transforms
// therefore unwind with the state that set them.
class Player {
public:
    Player(QPainter& painter, const QByteArray& data, const QRectF& target) : m_painter(painter), m_data(data), m_target(target) { }

    // Playback is wrapped in one painter save, clipped to the target. The caller's transform is
    // kept as the base that every window change builds on. Saves still open after the last record
    // are popped so that the painter is handed back as it came.
    void play(const MetafileLayout& layout)
    {
        findWindow(layout);
        m_painter.save();
        m_painter.setClipRect(m_target, Qt::IntersectClip);
        m_baseTransform = m_painter.worldTransform();
        applyWindow();
        RecordIterator records(m_data, layout.firstRecord);
        while (const auto record = records.next())
            playRecord(record->function, record->parameters);
        for (int level = m_gdi.savedCount(); level > 0; --level)
            m_painter.restore();
        m_painter.restore();
    }

private:
    DeviceState& state() { return m_gdi.current(); }

    // The window in force when drawing starts: the first origin and extent
    // the records set, else the placeable header's bounds. Records that draw
    // before setting the window are placed by it too.
    void findWindow(const MetafileLayout& layout)
    {
        // The placeable bounds are only a fallback; a SetWindowOrg or SetWindowExt found below
        // replaces the matching half.
        if (layout.placeableBounds) {
            state().windowOrigin = layout.placeableBounds->topLeft();
            state().windowExtent = layout.placeableBounds->size();
        }
        bool originFound = false, extentFound = false;
        RecordIterator records(m_data, layout.firstRecord);
        // The scan stops once it has the first of each. Later ones are applied when playRecord
        // reaches them.
        while (!(originFound && extentFound)) {
            const auto record = records.next();
            if (!record)
                break;
            if (record->function == META_SETWINDOWORG && !originFound) {
                state().windowOrigin = record->parameters.pointYX(0);
                originFound = true;
            } else if (record->function == META_SETWINDOWEXT && !extentFound) {
                const QPointF extent = record->parameters.pointYX(0);
                state().windowExtent = QSizeF(extent.x(), extent.y());
                extentFound = true;
            }
        }
    }

    // Maps the window onto the target: the origin goes to the target's top-left and the extent to
    // its size. Example: a 200 × 100 target at (0, 0), extent 1000 × 500 and origin (0, 0) give
    // scale 0.2, so (500, 250) lands at (100, 50). A negative extent flips that axis.
    void applyWindow()
    {
        const QSizeF extent = state().windowExtent;
        // A zero extent would divide by zero, so the transform already in force stays.
        if (extent.width() == 0 || extent.height() == 0)
            return;
        QTransform transform;
        transform.translate(m_target.left(), m_target.top());
        transform.scale(m_target.width() / extent.width(), m_target.height() / extent.height());
        transform.translate(-state().windowOrigin.x(), -state().windowOrigin.y());
        // The window mapping applies first, then the caller's transform.
        m_painter.setWorldTransform(transform * m_baseTransform);
    }

    void fillAndStroke(const QPainterPath& path)
    {
        // The fill comes first so that the stroke is drawn over its edge.
        if (state().brush.style() != Qt::NoBrush)
            m_painter.fillPath(path, state().brush);
        strokeOnly(path);
    }

    void strokeOnly(const QPainterPath& path)
    {
        if (state().pen.pen.style() != Qt::NoPen)
            m_painter.strokePath(path, state().pen.pen);
    }

    // Reads count points from consecutive word pairs starting at firstIndex.
    static QPolygonF polygonFrom(const RecordParameters& record, qsizetype firstIndex, qsizetype count)
    {
        QPolygonF polygon;
        for (qsizetype index = 0; index < count; ++index)
            polygon << record.point(firstIndex + index * 2);
        return polygon;
    }

    // Arc, Pie and Chord run counter-clockwise on the ellipse in the box,
    // from the radial through the start point to the radial through the end.
    void drawArcLike(quint16 function, const RecordParameters& record)
    {
        const QPointF end = record.pointYX(0);
        const QPointF start = record.pointYX(2);
        const QRectF box = record.rectangle(4);
        const QPointF center = box.center();
        // Angles on the ellipse, counter-clockwise in Qt's y-down space.
        auto angleOf = [&](QPointF point) {
            // Scaling each offset by the other axis turns the point's direction into the ellipse's
            // parametric angle, which arcTo expects. Example: with a 200 × 100 box, a point 50
            // above the centre gives atan2(50 × 200, 0) = 90°.
            return qRadiansToDegrees(std::atan2(-(point.y() - center.y()) * box.width(), (point.x() - center.x()) * box.height()));
        };
        const double startAngle = angleOf(start);
        double sweep = angleOf(end) - startAngle;
        // Equal start and end give a full turn rather than nothing.
        if (sweep <= 0)
            sweep += 360;
        QPainterPath path;
        if (function == META_PIE) {
            path.moveTo(center);
            path.arcTo(box, startAngle, sweep);
            path.closeSubpath();
            fillAndStroke(path);
            return;
        }
        // Arc and Chord start on the ellipse, not at the centre; Chord's closing line joins the
        // two ends of the arc.
        path.arcMoveTo(box, startAngle);
        path.arcTo(box, startAngle, sweep);
        if (function == META_CHORD) {
            path.closeSubpath();
            fillAndStroke(path);
        } else {
            strokeOnly(path);
        }
    }

    void drawText(QPointF origin, const QByteArray& bytes)
    {
        const QString text = QString::fromLatin1(bytes);
        // Text that is only whitespace draws nothing, not even an opaque background.
        if (text.trimmed().isEmpty())
            return;
        const Font& font = state().font;
        m_painter.save();
        m_painter.translate(origin);
        // A negative extent height makes y run upward. The flipped y scale below sets the glyphs
        // upright again, and the rotation's sign flips with it so that escapement still turns
        // counter-clockwise on the page.
        const bool flippedY = state().windowExtent.height() < 0;
        m_painter.rotate(flippedY ? font.escapementDegrees : -font.escapementDegrees);
        // The font is shaped at 1000 pixels, so height 24 gives a scale of 0.024.
        const double scale = font.height / 1000.0;
        m_painter.scale(scale, flippedY ? -scale : scale);
        m_painter.setFont(font.font);
        const QFontMetricsF metrics(font.font, m_painter.device());
        const double width = metrics.horizontalAdvance(text);
        double x = 0, y = 0;
        const quint16 horizontal = state().textAlign & TA_HORIZONTAL_MASK;
        if (horizontal == TA_CENTER)
            x = -width / 2;
        else if (horizontal == TA_RIGHT)
            x = -width;
        const quint16 vertical = state().textAlign & TA_VERTICAL_MASK;
        // drawText puts the baseline at y. Top alignment moves it down by the ascent, bottom
        // alignment moves it up by the descent, and baseline alignment leaves it at 0.
        if (vertical == TA_TOP)
            y = metrics.ascent();
        else if (vertical == TA_BOTTOM)
            y = -metrics.descent();
        if (state().opaqueBackground)
            m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), state().backgroundColor);
        m_painter.setPen(state().textColor);
        m_painter.drawText(QPointF(x, y), text);
        m_painter.restore();
    }

    void drawBitmap(const QByteArray& dib, const QRectF& destination, const QRectF& source, quint32 rasterOperation)
    {
        const QImage decoded = imageFromDib(dib);
        if (decoded.isNull())
            return;
        const QImage image = imageUnderRasterOperation(decoded, rasterOperation);
        QRectF from = source;
        // A source with no positive size stands for the whole bitmap.
        if (from.width() <= 0 || from.height() <= 0)
            from = QRectF(0, 0, image.width(), image.height());
        m_painter.drawImage(destination.normalized(), image, from);
    }

    // Rectangles of the bitmap records: x, y, width, height stored from
    // `index` down (x at index, y below it, and so on).
    static QRectF blitRectangle(const RecordParameters& record, qsizetype index)
    {
        return QRectF(record.signedWord(index), record.signedWord(index - 1), record.signedWord(index - 2), record.signedWord(index - 3));
    }

    void playRecord(quint16 function, const RecordParameters& record)
    {
        switch (function) {
        case META_SAVEDC:
            m_gdi.save();
            m_painter.save();
            break;
        case META_RESTOREDC:
            // The painter is restored as many times as the GDI state popped, so both stacks keep
            // the same depth. An invalid level pops neither.
            for (int popped = m_gdi.restore(record.signedWord(0)); popped > 0; --popped)
                m_painter.restore();
            break;
        case META_SETWINDOWORG:
            // Each window change rebuilds the world transform at once, so the next drawing uses
            // the new mapping.
            state().windowOrigin = record.pointYX(0);
            applyWindow();
            break;
        case META_SETWINDOWEXT: {
            const QPointF extent = record.pointYX(0);
            state().windowExtent = QSizeF(extent.x(), extent.y());
            applyWindow();
            break;
        }
        case META_SETBKMODE:
            state().opaqueBackground = record.word(0) == OPAQUE;
            break;
        case META_SETBKCOLOR:
            state().backgroundColor = record.color(0);
            break;
        case META_SETTEXTCOLOR:
            state().textColor = record.color(0);
            break;
        case META_SETTEXTALIGN:
            state().textAlign = record.word(0);
            break;
        case META_SETPOLYFILLMODE:
            state().fillRule = record.word(0) == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case META_CREATEPENINDIRECT:
            m_gdi.create(penFrom(record));
            break;
        case META_CREATEBRUSHINDIRECT:
            m_gdi.create(brushFrom(record));
            break;
        case META_DIBCREATEPATTERNBRUSH: {
            const QImage pattern = imageFromDib(record.bytesFromWord(2));
            // A pattern that fails to decode still takes a slot, filled grey, so that later
            // indices stay aligned.
            m_gdi.create(Brush{pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern)});
            break;
        }
        case META_CREATEFONTINDIRECT:
            m_gdi.create(fontFrom(record));
            break;
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_CREATEREGION:
            // Objects that are not played still take a slot, so later SelectObject and
            // DeleteObject indices match the file's.
            m_gdi.create(OtherObject{});
            break;
        case META_SELECTOBJECT:
            m_gdi.select(record.word(0));
            break;
        case META_DELETEOBJECT:
            m_gdi.remove(record.word(0));
            break;
        case META_MOVETO:
            state().position = record.pointYX(0);
            break;
        case META_LINETO: {
            const QPointF to = record.pointYX(0);
            QPainterPath path(state().position);
            path.lineTo(to);
            strokeOnly(path);
            state().position = to;
            break;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            // The count word is clamped to the pairs present: count 10 in a record of 9 words
            // gives 4 points.
            const qsizetype count = std::min<qsizetype>(record.word(0), (record.wordCount() - 1) / 2);
            QPainterPath path;
            path.setFillRule(state().fillRule);
            path.addPolygon(polygonFrom(record, 1, count));
            if (function == META_POLYGON) {
                path.closeSubpath();
                fillAndStroke(path);
            } else {
                strokeOnly(path);
            }
            break;
        }
        case META_POLYPOLYGON: {
            const quint16 polygons = record.word(0);
            QPainterPath path;
            path.setFillRule(state().fillRule);
            // The counts of the polygons fill words 1 to polygons, and the points follow them.
            qsizetype pointIndex = 1 + polygons;
            for (quint16 polygon = 0; polygon < polygons; ++polygon) {
                const qsizetype count
                    = std::min<qsizetype>(record.word(1 + polygon), std::max<qsizetype>(0, (record.wordCount() - pointIndex) / 2));
                path.addPolygon(polygonFrom(record, pointIndex, count));
                path.closeSubpath();
                pointIndex += count * 2;
            }
            fillAndStroke(path);
            break;
        }
        case META_RECTANGLE: {
            QPainterPath path;
            path.addRect(record.rectangle(0));
            fillAndStroke(path);
            break;
        }
        case META_ROUNDRECT: {
            QPainterPath path;
            // The two corner sizes are halved into the radii that addRoundedRect takes.
            path.addRoundedRect(record.rectangle(2), std::abs(record.signedWord(1)) / 2.0, std::abs(record.signedWord(0)) / 2.0);
            fillAndStroke(path);
            break;
        }
        case META_ELLIPSE: {
            QPainterPath path;
            path.addEllipse(record.rectangle(0));
            fillAndStroke(path);
            break;
        }
        case META_ARC:
        case META_PIE:
        case META_CHORD:
            drawArcLike(function, record);
            break;
        case META_INTERSECTCLIPRECT:
            // The rectangle is mapped by the current world transform, and the painter save that
            // SaveDC made undoes this clip.
            m_painter.setClipRect(record.rectangle(0), Qt::IntersectClip);
            break;
        case META_PATBLT:
            if (state().brush.style() != Qt::NoBrush)
                m_painter.fillRect(blitRectangle(record, 5).normalized(), state().brush);
            break;
        case META_TEXTOUT: {
            const quint16 length = record.word(0);
            // The string's bytes fill whole words, so length 5 takes three words after the length
            // word and the point is at word 4.
            const qsizetype coordinates = 1 + (length + 1) / 2;
            drawText(record.pointYX(coordinates), record.bytesFromWord(1).left(length));
            break;
        }
        case META_EXTTEXTOUT: {
            const quint16 length = record.word(2);
            const quint16 options = record.word(3);
            // The rectangle at words 4 to 7 is present only with either option set, and then the
            // string starts at word 8 instead of 4.
            const bool hasRectangle = options & (ETO_OPAQUE | ETO_CLIPPED);
            if ((options & ETO_OPAQUE) && state().opaqueBackground)
                m_painter.fillRect(QRectF(record.point(4), record.point(6)).normalized(), state().backgroundColor);
            drawText(record.pointYX(0), record.bytesFromWord(hasRectangle ? 8 : 4).left(length));
            break;
        }
        case META_STRETCHDIB:
            // The raster operation is in words 0 and 1. The source rectangle runs down from word
            // 6, the destination from word 10, and the bitmap starts at word 11.
            drawBitmap(record.bytesFromWord(11), blitRectangle(record, 10), blitRectangle(record, 6), record.doubleWord(0));
            break;
        case META_DIBSTRETCHBLT:
            // Records too short to reach the bitmap are skipped.
            if (record.wordCount() > 12)
                drawBitmap(record.bytesFromWord(10), blitRectangle(record, 9), blitRectangle(record, 5), record.doubleWord(0));
            break;
        case META_DIBBITBLT:
            if (record.wordCount() > 10) {
                // The source is as large as the destination.
                const QRectF destination = blitRectangle(record, 7);
                drawBitmap(record.bytesFromWord(8), destination,
                           QRectF(QPointF(record.signedWord(3), record.signedWord(2)), destination.size()), record.doubleWord(0));
            }
            break;
        default:
            break;
        }
    }

    QPainter& m_painter;
    const QByteArray& m_data;
    QRectF m_target;
    QTransform m_baseTransform;
    GdiState m_gdi;
};

} // namespace

// True when the data parses as a metafile header; no record is read.
bool looksLikeWmf(const QByteArray& data)
{
    return wmf::metafileLayout(data).has_value();
}

// False only when the header does not parse. Records of unknown functions are skipped and do not
// change the result.
bool playWmf(QPainter& painter, const QByteArray& data, const QRectF& target)
{
    const auto layout = wmf::metafileLayout(data);
    if (!layout)
        return false;
    Player(painter, data, target).play(*layout);
    return true;
}

} // namespace zentrope::render
