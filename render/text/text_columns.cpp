// Filling a text box's columns one after the other.
#include "render/text/text_columns.h"

#include <algorithm>

namespace zentrope::render {

ColumnFlow::ColumnFlow(double innerWidth, double innerHeight, int count, double gap, bool passesOverflowOn)
    : m_innerHeight(innerHeight)
    , m_count(std::max(1, count))
    , m_gap(m_count > 1 ? gap : 0)
    , m_columnWidth(std::max(0.0, (innerWidth - m_gap * (m_count - 1)) / m_count))
    , m_passesOverflowOn(passesOverflowOn)
{ }

LineSlot ColumnFlow::place(double height, double ascent, double descent)
{
    // A column's first line never moves on, however tall, so a line taller than the box still gets
    // placed.
    const bool movesOn = m_top + ascent + descent > m_innerHeight && m_columnHasLine;
    const bool lastColumn = m_column + 1 >= m_count;
    if (movesOn && !lastColumn) {
        ++m_column;
        m_top = 0;
        m_columnHasLine = false;
    }
    LineSlot slot;
    slot.columnLeft = m_column * (m_columnWidth + m_gap);
    slot.baseline = m_top + ascent;
    if (m_passesOverflowOn)
        slot.shown = !(movesOn && lastColumn);
    else
        slot.shown = m_count == 1 || slot.baseline <= m_innerHeight;
    m_bottom = slot.baseline + descent;
    m_top += height;
    m_columnHasLine = true;
    return slot;
}

} // namespace zentrope::render
