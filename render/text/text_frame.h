// Where and how the text of a text box or table cell is placed: its frame,
// padding, turn, vertical alignment, columns, hyphenation, the objects
// anchored in its text and the shapes its lines keep out of.
#pragma once

#include <librevenge/librevenge.h>

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace zentrope::render {

/// A rectangle that a frame's lines keep out of.
struct Obstacle {
    QRectF rect;
    /// Whether the part of a line below its baseline keeps out of it too.
    bool wholeLine = true;
};

/// An object anchored in the text: its size, and how far the text around
/// it keeps from it on each side (inches). It takes its line's width and
/// height with those distances, and stands on the line's baseline.
struct InlineObjectRoom {
    QSizeF size;
    QMarginsF distances;
};

/// Where and how a frame's text is placed. Lengths in inches.
struct TextFrame {
    QRectF bounds;
    double paddingLeft = 0;
    double paddingRight = 0;
    double paddingTop = 0;
    double paddingBottom = 0;
    /// Degrees; the frame is turned about its centre (negative turns it
    /// counter-clockwise on the page).
    double rotationDegrees = 0;
    /// "top", "middle" or "bottom".
    QString verticalAlignment;
    /// Columns the text fills one after the other, and the gap between them.
    int columnCount = 1;
    double columnGap = 0;
    /// Whether words may break at their language's hyphenation points, and
    /// the room (inches) a line must otherwise leave at its end for its last
    /// word to be broken.
    bool hyphenate = false;
    double hyphenationZone = 0;
    /// The objects anchored in the text, in the order of their U+FFFC
    /// characters; an anchor without an object is dropped.
    std::vector<InlineObjectRoom> inlineObjects;
    /// Rectangles on the page (inches) that lines keep out of: the shapes
    /// laid over the box, which its text flows around.
    std::vector<Obstacle> wrapAround;
    /// Whether the box is one of a chain, whose next box shows the lines
    /// that do not fit this one; they are hidden here.
    bool chained = false;
};

/// The frame a startTextObject call describes.
TextFrame textFrameOf(const librevenge::RVNGPropertyList& properties);

} // namespace zentrope::render
