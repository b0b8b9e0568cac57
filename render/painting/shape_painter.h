// Painting librevenge shapes (rectangles, ellipses, polygons, polylines and
// paths) with the fill and stroke of the current graphic style.
#pragma once

#include "render/model/spooled_document.h"
#include "render/pictures/passed_picture_sink.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace zentrope::render {

/// The outline of a shape call, in inches, and whether it is closed (filled).
struct ShapeOutline {
    QPainterPath path;
    bool closed = true;
};

/// The outline a shape call describes; an empty path for calls that are not
/// shapes or carry no usable geometry.
ShapeOutline shapeOutline(const DrawingCall& call);

/// Whether outline, an unfilled polygon drawn with outlineStyle, is libmspub's
/// border of the rectangle fill, the filled polygon drawn just before it with
/// fillStyle: libmspub grows a one-line border's box by the line's half width
/// only at the top (it reads that line as the top one of four sides) and turns
/// the grown box about its own, moved centre. The rectangle filled is then the
/// border the document gives.
bool isOutlineWithRaisedTop(const DrawingCall& fill, const librevenge::RVNGPropertyList& fillStyle, const DrawingCall& outline,
                            const librevenge::RVNGPropertyList& outlineStyle);

/// A shape's offset shadow: how far it lies from the shape, in inches, and
/// its colour with the shadow's opacity.
struct Shadow {
    QPointF offset;
    QColor color;
};

/// The shadow style asks for (draw:shadow "visible"), or nothing.
std::optional<Shadow> shadowOf(const librevenge::RVNGPropertyList& style);

/// Fills and strokes outline (in inches) on painter, whose coordinates are
/// inches, with the graphic style in style (draw:fill, draw:stroke, ...),
/// over its shadow when style has one. A picture fill goes to the output as
/// it is where passedPictures carries it.
void paintShape(QPainter& painter, const ShapeOutline& outline, const librevenge::RVNGPropertyList& style,
                PassedPictureSink* passedPictures = nullptr);

} // namespace zentrope::render
