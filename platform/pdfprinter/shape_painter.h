// Painting librevenge shapes (rectangles, ellipses, polygons, polylines and
// paths) with the fill and stroke of the current graphic style.
#pragma once

#include "platform/pdfprinter/spooled_document.h"

#include <QPainter>
#include <QPainterPath>

namespace zentrope::pdfprinter {

/// The outline of a shape call, in inches, and whether it is closed (filled).
struct ShapeOutline {
    QPainterPath path;
    bool closed = true;
};

/// The outline a shape call describes; an empty path for calls that are not
/// shapes or carry no usable geometry.
ShapeOutline shapeOutline(const DrawingCall& call);

/// Fills and strokes outline (in inches) on painter, whose coordinates are
/// inches, with the graphic style in style (draw:fill, draw:stroke, ...).
void paintShape(QPainter& painter, const ShapeOutline& outline, const librevenge::RVNGPropertyList& style);

} // namespace zentrope::pdfprinter
