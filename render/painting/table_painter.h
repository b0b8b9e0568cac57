// Painting a table: its grid from column widths and row heights, each cell's
// fill, borders and text.
#pragma once

#include "render/model/spooled_document.h"

#include <QPainter>

#include <span>

namespace zentrope::render {

/// Paints the table whose startTableObject call is start and whose content
/// (rows, cells and their text) follows in content; painter's coordinates
/// are inches.
void paintTable(QPainter& painter, const DrawingCall& start, std::span<const DrawingCall> content);

} // namespace zentrope::render
