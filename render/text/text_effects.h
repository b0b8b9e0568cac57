// Character effects that Qt's text layout does not draw the way Publisher
// does: raised and lowered text at the offset and size the span gives,
// double and thick underlines, and shadowed, embossed, engraved and
// outlined letters. The letters' copies are painted as outlines, not text,
// so that the PDF's text holds each word once.
#pragma once

#include <librevenge/librevenge.h>

#include <QFont>
#include <QPainter>
#include <QTextLayout>

#include <vector>

namespace zentrope::render {

/// Raised or lowered text (style:text-position "RAISE% SIZE%", or "super"
/// and "sub"): the raise and the size as fractions of the font size.
struct TextPosition {
    double raise = 0;
    double size = 1;
};

TextPosition textPositionOf(const librevenge::RVNGPropertyList& span);

/// Sets on format the raise of position for font, already scaled to the
/// position's size from originalPoints.
void applyTextPosition(const TextPosition& position, double originalPoints, const QFont& font, QTextCharFormat& format);

/// The room raised and lowered text of line needs beyond the line's own
/// ascent (above) and descent (below): its line grows to hold it, as its
/// size alone would not, in pixels of device, the layout's.
struct ShiftedTextRoom {
    double above = 0;
    double below = 0;
};
ShiftedTextRoom roomForShiftedText(const QTextLayout& layout, const QTextLine& line, QPaintDevice* device);

/// Marks on format the effects span asks for (underline type and width,
/// fo:text-shadow, style:font-relief, style:text-outline), for
/// withOwnUnderlines and paintTextEffects. Outlined letters are hollow: the
/// text itself is drawn in white under its outline.
void markTextEffects(const librevenge::RVNGPropertyList& span, QTextCharFormat& format);

/// formats with the double and thick underlines taken from Qt, which draws
/// every underline single and thin; paintTextEffects draws them.
QList<QTextLayout::FormatRange> withOwnUnderlines(QList<QTextLayout::FormatRange> formats);

/// What lies under or over the text of layout drawn at position: shadows and
/// relief under it, outlines and the underlines taken from Qt over it.
/// Lines listed in hiddenLines are left out. painter's coordinates are the
/// layout's (device pixels).
enum class EffectLayer { UnderText, OverText };
void paintTextEffects(QPainter& painter, const QTextLayout& layout, QPointF position, const std::vector<int>& hiddenLines,
                      EffectLayer layer);

} // namespace zentrope::render
