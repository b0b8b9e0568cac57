// Filling a text box's columns one after the other.
#include "render/text_columns.h"

#include <algorithm>

namespace zentrope::render {

// At least one column, and no gap with only one; the column width is what the gaps leave, split
// evenly and never below zero: width 10, 3 columns, gap 0.5 gives (10 − 1) / 3 = 3.
ColumnFlow::ColumnFlow(double innerWidth, double innerHeight, int count, double gap)
    : m_innerHeight(innerHeight), m_count(std::max(1, count)), m_gap(m_count > 1 ? gap : 0),
      m_columnWidth(std::max(0.0, (innerWidth - m_gap * (m_count - 1)) / m_count))
{
}

LineSlot ColumnFlow::place(double height, double topHeight, double descent)
{
    // A line that would cross the bottom starts the next column, unless it is its column's first
    // line or no column is left; then it stays put and may overflow.
    if (m_top + height > m_innerHeight && m_columnHasLine && m_column + 1 < m_count) {
        ++m_column;
        m_top = 0;
        m_columnHasLine = false;
    }
    LineSlot slot;
    slot.columnLeft = m_column * (m_columnWidth + m_gap);
    slot.top = m_top;
    slot.height = m_columnHasLine ? height : topHeight;
    slot.shown = m_count == 1 || m_top + slot.height - descent <= m_innerHeight;
    m_top += slot.height;
    m_columnHasLine = true;
    return slot;
}

} // namespace zentrope::render
