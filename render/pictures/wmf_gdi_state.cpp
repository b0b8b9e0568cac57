// GDI's objects and device state for the WMF player.
#include "render/pictures/wmf_gdi_state.h"

#include "render/pictures/wmf_constants.h"

#include <algorithm>
#include <cstdlib>

namespace zentrope::render::wmf {

// Builds a pen from the style word, the width at word 1 and the colour at word 3. Style numbers
// above 6 map to the last table entry, which is solid. Cap and join bits other than the named ones
// fall back to round.
Pen penFrom(const RecordParameters& record)
{
    const quint16 style = record.word(0);
    QPen pen(record.color(3));
    const double width = std::abs(record.signedWord(1));
    // Pens of one unit or less are one device pixel wide, whatever the scale.
    pen.setCosmetic(width <= 1);
    // Width 0 on a cosmetic pen is Qt's one-pixel line. Wider pens keep their width in window
    // units and scale with the drawing.
    pen.setWidthF(width <= 1 ? 0 : width);
    static const Qt::PenStyle styles[]
        = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    pen.setStyle(styles[std::min<int>(style & PS_STYLE_MASK, 6)]);
    const int cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
    pen.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    return Pen{pen};
}

// Solid and hatched brushes keep the record's colour, and hatch numbers above 5 take the last
// pattern. Every other style, BS_NULL included, gives no fill.
Brush brushFrom(const RecordParameters& record)
{
    const quint16 style = record.word(0);
    const QColor color = record.color(1);
    switch (style) {
    case BS_SOLID:
        return Brush{QBrush(color)};
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[]
            = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return Brush{QBrush(color, hatches[std::min<int>(record.word(3), 5)])};
    }
    default:
        return Brush{Qt::NoBrush};
    }
}

// The em height goes to Font::height, and the QFont is set to 1000 pixels. drawText scales by
// height / 1000, so text is always shaped at one size. Escapement arrives in tenths of a degree.
// The face name is at most 32 bytes, cut at its first NUL, with a fallback when empty.
Font fontFrom(const RecordParameters& record)
{
    Font result;
    result.height = std::max(1, std::abs(static_cast<int>(record.signedWord(0))));
    // A positive height is the cell height, of which the em is about 7/8.
    if (record.signedWord(0) > 0)
        result.height *= 0.87;
    result.escapementDegrees = record.signedWord(2) / 10.0;
    const QByteArray name = record.bytesFromWord(9).left(32);
    const qsizetype end = name.indexOf('\0');
    const QString family = QString::fromLatin1(end >= 0 ? name.left(end) : name);
    result.font = QFont(family.isEmpty() ? QStringLiteral("Liberation Sans") : family);
    result.font.setPixelSize(1000);
    result.font.setWeight(record.signedWord(4) >= FW_SEMIBOLD ? QFont::Bold : QFont::Normal);
    const quint16 italicUnderline = record.word(5);
    result.font.setItalic((italicUnderline & 0xFF) != 0);
    result.font.setUnderline((italicUnderline >> 8) != 0);
    result.font.setStrikeOut((record.word(6) & 0xFF) != 0);
    return result;
}

// Records name objects by their index in the table. A freed slot must therefore be reused before
// the table grows, or later SelectObject and DeleteObject indices would reach the wrong object.
void GdiState::create(GdiObject object)
{
    for (auto& slot : m_objects) {
        if (!slot) {
            slot = std::move(object);
            return;
        }
    }
    m_objects.push_back(std::move(object));
}

void GdiState::select(quint16 index)
{
    if (index >= m_objects.size() || !m_objects[index])
        return;
    const GdiObject& object = *m_objects[index];
    // The device state takes a copy, so a later DeleteObject cannot change the current pen, brush
    // or font. Selecting an OtherObject changes nothing.
    if (const auto* pen = std::get_if<Pen>(&object))
        m_current.pen = *pen;
    else if (const auto* brush = std::get_if<Brush>(&object))
        m_current.brush = brush->brush;
    else if (const auto* font = std::get_if<Font>(&object))
        m_current.font = *font;
}

void GdiState::remove(quint16 index)
{
    if (index < m_objects.size())
        m_objects[index].reset();
}

void GdiState::save()
{
    m_saved.push_back(m_current);
}

// Example with three saves: level −1 keeps two, restores the third save's state and returns 1.
// Level 2 restores the second save, keeps one and returns 2. Level 0 or 4 pops nothing.
int GdiState::restore(qint16 level)
{
    const int depth = static_cast<int>(m_saved.size());
    const int keep = level < 0 ? depth + level : level - 1;
    if (level == 0 || keep < 0 || keep >= depth)
        return 0;
    m_current = m_saved[static_cast<std::size_t>(keep)];
    m_saved.resize(static_cast<std::size_t>(keep));
    return depth - keep;
}

} // namespace zentrope::render::wmf
