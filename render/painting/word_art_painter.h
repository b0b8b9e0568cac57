// Painting WordArt (a DrawWordArt call, model/drawing_calls.h) as laid out
// by text/word_art_layout.h: its letters' outlines filled, stroked and
// shadowed as a shape is. Publisher's own PDFs carry WordArt so, as
// outlines and not as text.
#pragma once

#include "render/model/spooled_document.h"

#include <QPainter>

namespace zentrope::render {

/// Paints the call on painter, whose coordinates are inches.
void paintWordArt(QPainter& painter, const DrawingCall& call);

} // namespace zentrope::render
