// Lines of text flowing around the shapes laid over their box: the room a
// line finds beside them, and how far it must move down to pass below them.
// Lengths are in the units of the rectangles given.
#pragma once

#include "render/text/text_frame.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace zentrope::render {

/// A stretch of a line's width, from its left end to its right.
struct LineGap {
    double left = 0;
    double right = 0;
};

/// A line's height: its top, its baseline and its bottom.
struct LineSpan {
    double top = 0;
    double baseline = 0;
    double bottom = 0;
};

/// Text does not flow into a gap narrower than this beside a shape (inches);
/// the line moves below the shape instead.
inline constexpr double narrowestGap = 0.5;

/// The widest part of [left, right) that no obstacle crossing the line's
/// height covers; nothing when obstacles cover all of it.
std::optional<LineGap> widestGap(const std::vector<Obstacle>& obstacles, double left, double right, const LineSpan& line);

/// The lowest bottom of the obstacles that cross [left, right) and the
/// line's height; the line's top when none does.
double belowObstacles(const std::vector<Obstacle>& obstacles, double left, double right, const LineSpan& line);

} // namespace zentrope::render
