// Text effects as marks on the character formats, painted from the laid-out
// lines' glyphs.
#include "render/text/text_effects.h"

#include "render/model/property_reading.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zentrope::render {
namespace {

// Property ids begin well past QTextFormat::UserProperty, away from the ids span_format.cpp uses
// for the original face.
enum EffectProperty {
    DoubleUnderline = QTextFormat::UserProperty + 0x100,
    ThickUnderline,
    OwnUnderline,
    ShadowOffsetX, // points
    ShadowOffsetY,
    Relief,
    OutlineColor,
};

enum ReliefKind { Embossed = 1, Engraved = 2 };

// Shadows and relief are grey, as Publisher paints them.
const QColor effectGrey(128, 128, 128);

// A length of fo:text-shadow ("1pt", "0.02in") in points.
std::optional<double> pointsOf(const QString& length)
{
    // A number with an optional unit; "0.02in" gives 1.44 points, and "px" or a bare number is
    // taken as points; anything else gives no value.
    static const QRegularExpression pattern(QStringLiteral("^(-?[0-9.]+)(pt|in|cm|mm|px)?$"));
    const QRegularExpressionMatch match = pattern.match(length);
    if (!match.hasMatch())
        return std::nullopt;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == "in")
        return value * 72;
    if (unit == "cm")
        return value * 72 / 2.54;
    if (unit == "mm")
        return value * 72 / 25.4;
    return value; // points, or a bare number
}

// The letters of the characters from..from+length of line as one outline, in
// layout coordinates, on the raised baseline where the format raises them.
QPainterPath glyphOutline(const QTextLine& line, int from, int length, const QTextCharFormat& format)
{
    QPainterPath outline;
    for (const QGlyphRun& run : line.glyphRuns(from, length)) {
        const QRawFont font = run.rawFont();
        // Glyph positions leave out the baseline shift the line applies when drawing.
        const double raise = (font.ascent() + font.descent()) * format.baselineOffset() / 100;
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Walks only as far as the shorter of the two lists.
        for (qsizetype index = 0; index < indexes.size() && index < positions.size(); ++index)
            outline.addPath(font.pathForGlyph(indexes[index]).translated(positions[index] - QPointF(0, raise)));
    }
    // Winding fill lets overlapping glyph contours fill as one shape instead of leaving holes
    // where they cross.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

// The part of range that line holds, without the line's trailing spaces.
std::pair<int, int> pieceInLine(const QTextLayout& layout, const QTextLine& line, const QTextLayout::FormatRange& range)
{
    const int lineStart = line.textStart();
    int lineEnd = lineStart + line.textLength();
    const QString& text = layout.text();
    // Trailing spaces are trimmed so effects stop at the last visible character; a range outside
    // the line gives from >= to, which callers skip.
    while (lineEnd > lineStart && text.at(lineEnd - 1).isSpace())
        --lineEnd;
    return {std::max(range.start, lineStart), std::min(range.start + range.length, lineEnd)};
}

Qt::PenStyle penStyleOf(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::DotLine:
        return Qt::DotLine;
    case QTextCharFormat::DashUnderline:
        return Qt::DashLine;
    case QTextCharFormat::DashDotLine:
        return Qt::DashDotLine;
    case QTextCharFormat::DashDotDotLine:
        return Qt::DashDotDotLine;
    default:
        // Every other style, including a plain single underline, becomes a solid pen.
        return Qt::SolidLine;
    }
}

// Double underlines are two lines of the font's underline width, one width
// apart; thick ones twice the font's width.
void drawUnderline(QPainter& painter, const QTextLine& line, QPointF position, const QTextLayout::FormatRange& range, int from, int to)
{
    const QTextCharFormat& format = range.format;
    const QFontMetricsF metrics(format.font(), painter.device());
    const bool thick = format.boolProperty(ThickUnderline);
    // At least one pixel wide, doubled for thick underlines.
    const double width = std::max(1.0, metrics.lineWidth()) * (thick ? 2 : 1);
    // Outlined text has a white fill, so its underline takes the outline colour.
    const QColor color = format.hasProperty(OutlineColor) ? format.colorProperty(OutlineColor) : format.foreground().color();
    QPen pen(color, width, penStyleOf(format.underlineStyle()), Qt::FlatCap);
    painter.setPen(pen);
    const double left = position.x() + line.cursorToX(from), right = position.x() + line.cursorToX(to);
    // Half the pen width is added so the line's top edge sits at the font's underline position;
    // the second line of a double underline lies 2 widths lower, leaving one width of gap.
    const double y = position.y() + line.y() + line.ascent() + metrics.underlinePos() + width / 2;
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    if (format.boolProperty(DoubleUnderline))
        painter.drawLine(QPointF(left, y + 2 * width), QPointF(right, y + 2 * width));
}

} // namespace

TextPosition textPositionOf(const librevenge::RVNGPropertyList& span)
{
    // Example: "super 58%" gives raise 0.33 and size 0.58; "-20%" gives raise -0.2 and the default
    // 0.58; a first word that is neither keyword nor number gives no raise.
    const QStringList parts = textValue(span, "style:text-position").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TextPosition position;
    if (parts.isEmpty())
        return position;
    auto percent = [](const QString& text, double fallback) {
        bool ok = false;
        const double value = QString(text).remove(QLatin1Char('%')).toDouble(&ok);
        return ok ? value / 100 : fallback;
    };
    // ODF's keywords raise or lower by a third of the font size.
    position.raise = parts[0] == "super" ? 0.33 : parts[0] == "sub" ? -0.33 : percent(parts[0], 0);
    // Raised or lowered text shrinks to 58% unless the property gives a size.
    const double defaultSize = position.raise != 0 ? 0.58 : 1.0;
    position.size = parts.size() > 1 ? percent(parts[1], defaultSize) : defaultSize;
    // A size of 1% or less, or an unreadable one, falls back to the default.
    if (position.size <= 0.01)
        position.size = defaultSize;
    return position;
}

void applyTextPosition(const TextPosition& position, double originalPoints, const QFont& font, QTextCharFormat& format)
{
    if (position.raise == 0)
        return;
    // Qt raises by a percentage of the font's height (ascent plus descent).
    const QFontMetricsF metrics(font);
    // The shrunk font's height is turned into points so the raise, a fraction of the original
    // size, can be expressed as Qt's percentage; e.g. 12 pt raised 0.33 is 3.96 pt, and with an 8
    // pt high font that is 49.5%.
    const double heightPoints = (metrics.ascent() + metrics.descent()) * 72.0 / metrics.fontDpi();
    if (heightPoints > 0)
        format.setBaselineOffset(100.0 * position.raise * originalPoints / heightPoints);
}

ShiftedTextRoom roomForShiftedText(const QTextLayout& layout, const QTextLine& line, QPaintDevice* device)
{
    ShiftedTextRoom room;
    const int start = line.textStart(), end = line.textStart() + line.textLength();
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        const double offset = range.format.baselineOffset();
        // Only raised or lowered ranges that overlap the line's text count.
        if (offset == 0 || range.start >= end || range.start + range.length <= start)
            continue;
        const QFontMetricsF metrics(range.format.font(), device);
        const double shift = (metrics.ascent() + metrics.descent()) * offset / 100;
        // How far the shifted run's top pokes above the line's ascent, and its bottom below the
        // line's descent; the largest over all ranges is kept.
        room.above = std::max(room.above, shift + metrics.ascent() - line.ascent());
        room.below = std::max(room.below, metrics.descent() - shift - line.descent());
    }
    return room;
}

void markTextEffects(const librevenge::RVNGPropertyList& span, QTextCharFormat& format)
{
    if (textValue(span, "style:text-underline-type") == "double")
        format.setProperty(DoubleUnderline, true);
    if (textValue(span, "style:text-underline-width") == "bold")
        format.setProperty(ThickUnderline, true);
    const QString shadow = textValue(span, "fo:text-shadow");
    if (!shadow.isEmpty() && shadow != "none") {
        const QStringList offsets = shadow.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A missing or unreadable x offset is 1 pt, and y defaults to x; e.g. "2pt" gives (2, 2).
        const double x = offsets.size() > 0 ? pointsOf(offsets[0]).value_or(1) : 1;
        const double y = offsets.size() > 1 ? pointsOf(offsets[1]).value_or(x) : x;
        format.setProperty(ShadowOffsetX, x);
        format.setProperty(ShadowOffsetY, y);
    }
    const QString relief = textValue(span, "style:font-relief");
    if (relief == "embossed")
        format.setProperty(Relief, Embossed);
    else if (relief == "engraved")
        format.setProperty(Relief, Engraved);
    // The text colour moves to the outline and the glyphs are filled white, so letters show hollow
    // with a coloured edge.
    if (textValue(span, "style:text-outline") == "true") {
        format.setProperty(OutlineColor, format.foreground().color());
        format.setForeground(Qt::white);
    }
}

QList<QTextLayout::FormatRange> withOwnUnderlines(QList<QTextLayout::FormatRange> formats)
{
    for (QTextLayout::FormatRange& range : formats) {
        QTextCharFormat& format = range.format;
        // Wave underlines stay with Qt; double or thick ones are turned off for Qt and marked so
        // paintTextEffects draws them. Works on a copy of the list.
        if (format.fontUnderline() && format.underlineStyle() != QTextCharFormat::WaveUnderline
            && (format.boolProperty(DoubleUnderline) || format.boolProperty(ThickUnderline))) {
            format.setFontUnderline(false);
            format.setProperty(OwnUnderline, true);
        }
    }
    return formats;
}

void paintTextEffects(QPainter& painter, const QTextLayout& layout, QPointF position, const std::vector<int>& hiddenLines,
                      EffectLayer layer)
{
    // Effect offsets and sizes are in points, scaled to device pixels by the vertical resolution.
    const double pixelsPerPoint = painter.device()->logicalDpiY() / 72.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        const QTextCharFormat& format = range.format;
        const bool shadowed = format.hasProperty(ShadowOffsetX), relief = format.hasProperty(Relief);
        const bool outlined = format.hasProperty(OutlineColor), underlined = format.boolProperty(OwnUnderline);
        // Ranges with nothing to paint in this layer are skipped: shadows and relief belong under
        // the text, outlines and own underlines over it.
        if (layer == EffectLayer::UnderText ? !shadowed && !relief : !outlined && !underlined)
            continue;
        for (int index = 0; index < layout.lineCount(); ++index) {
            // hiddenLines holds indexes as lineAt takes them; those lines get no effects.
            if (std::find(hiddenLines.begin(), hiddenLines.end(), index) != hiddenLines.end())
                continue;
            const QTextLine line = layout.lineAt(index);
            const auto [from, to] = pieceInLine(layout, line, range);
            if (from >= to)
                continue;
            if (layer == EffectLayer::OverText && underlined)
                drawUnderline(painter, line, position, range, from, to);
            // A range that only has its own underline needs no glyph outline.
            if (!shadowed && !relief && !outlined)
                continue;
            const QPainterPath letters = glyphOutline(line, from, to - from, format).translated(position);
            const double size = format.font().pointSizeF() * pixelsPerPoint;
            if (layer == EffectLayer::UnderText) {
                if (shadowed)
                    painter.fillPath(letters.translated(format.doubleProperty(ShadowOffsetX) * pixelsPerPoint,
                                                        format.doubleProperty(ShadowOffsetY) * pixelsPerPoint),
                                     effectGrey);
                // Raised letters cast their edge down and right, sunken ones up and left.
                if (relief) {
                    // The relief edge is a 24th of the font's pixel size, at least one pixel; e.g.
                    // 48 px text moves it 2 px down and right when embossed, up and left when
                    // engraved.
                    const double edge = std::max(1.0, size / 24) * (format.intProperty(Relief) == Embossed ? 1 : -1);
                    painter.fillPath(letters.translated(edge, edge), effectGrey);
                }
            } else if (outlined) {
                // The outline stroke is a 32nd of the font's pixel size, at least one pixel.
                painter.strokePath(letters, QPen(format.colorProperty(OutlineColor), std::max(1.0, size / 32)));
            }
        }
    }
    // Restores the pen and render hints, so the caller's painter state is as it was.
    painter.restore();
}

} // namespace zentrope::render
