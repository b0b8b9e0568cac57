// Painting a table: its grid from column widths and row heights, each cell's
// fill, borders and text.
#pragma once

#include "render/model/spooled_document.h"
#include "render/painting/content_tagger.h"

#include <QPainter>

#include <span>

namespace zentrope::render {

/// Paints the table whose startTableObject call is start and whose content
/// (rows, cells and their text) follows in content; painter's coordinates
/// are inches. With tagger, the table is a Table of rows (TR) of cells (TD)
/// on the tagger's page, ranked rank there, its fills and borders page
/// furniture.
void paintTable(QPainter& painter, const DrawingCall& start, std::span<const DrawingCall> content, ContentTagger* tagger = nullptr,
                double rank = 0);

} // namespace zentrope::render
