// Where the lines of a text box go: the box's columns side by side, each
// filled to its bottom before the next begins; lines that do not fit in the
// last column are not shown.
#pragma once

namespace zentrope::render {

/// A line's place: the left edge of its column and its baseline, in the
/// units of the sizes given, from the top-left corner of the box's inner
/// area.
struct LineSlot {
    double columnLeft = 0;
    double baseline = 0;
    bool shown = true;
};

class ColumnFlow {
public:
    /// A flow over innerWidth x innerHeight cut into count columns (at least
    /// one) with gap between neighbours. passesOverflowOn: the box is one of
    /// a chain, whose next box shows what does not fit.
    ColumnFlow(double innerWidth, double innerHeight, int count, double gap, bool passesOverflowOn = false);

    double columnWidth() const { return m_columnWidth; }
    bool hasColumns() const { return m_count > 1; }

    /// The slot of the next line: its baseline lies ascent below the
    /// line's top (a box's first baseline does not depend on the line
    /// spacing), and the next line's top lies height below it, as Publisher
    /// gives a line's spacing to the room below it. The line moves on to the
    /// next column when its descent would cross the bottom of a column that
    /// holds a line already. A line is shown while its baseline lies inside
    /// the box; with one column every line is shown, as text that overflows
    /// a single box stays readable. In a box of a chain, a line that would
    /// move on from the last column is left to the next box.
    LineSlot place(double height, double ascent, double descent);

    /// The slot place would give, without taking it.
    LineSlot peek(double height, double ascent, double descent) const
    {
        ColumnFlow copy(*this);
        return copy.place(height, ascent, descent);
    }

    /// Space between paragraphs, taken in the current column.
    void skip(double space) { m_top += space; }

    /// The height used in the column being filled: down to the last line's
    /// descent.
    double usedHeight() const { return m_bottom; }

private:
    double m_innerHeight;
    int m_count;
    double m_gap;
    double m_columnWidth;
    bool m_passesOverflowOn;
    int m_column = 0;
    double m_top = 0;
    double m_bottom = 0;
    bool m_columnHasLine = false;
};

} // namespace zentrope::render
