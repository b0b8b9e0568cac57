// Painting WordArt (a DrawWordArt call, model/drawing_calls.h) as laid out
// by text/word_art_layout.h: its shadow, its letters as text in the fill
// colour (so that the PDF keeps them as text), and their outline.
#pragma once

#include "render/model/spooled_document.h"

#include <QPainter>

namespace zentrope::render {

/// Paints the call on painter, whose coordinates are inches.
void paintWordArt(QPainter& painter, const DrawingCall& call);

} // namespace zentrope::render
