// Painting the text of a text box or table cell: its lines, laid out by
// text/text_layout.h, drawn in the frame and turned with it, with their
// character effects, list labels and the text of the objects anchored in
// them.
#pragma once

#include "render/model/drawing_calls.h"
#include "render/text/text_fields.h"
#include "render/text/text_frame.h"
#include "render/text/text_layout.h"

#include <QPainter>

#include <span>

namespace zentrope::render {

/// Paints text, laid out with the metrics of painter's device. painter's
/// coordinates are inches.
void paintLaidOutText(QPainter& painter, const LaidOutText& text);

/// Lays out content (the calls between opening the frame and closing it:
/// paragraphs, spans, text, tabs, spaces and line breaks) in frame and
/// paints it from start on. painter's coordinates are inches, its device the
/// output (for font metrics at the output's resolution). fields gives the
/// values of the field codes in the text.
void paintText(QPainter& painter, const TextFrame& frame, std::span<const DrawingCall> content, const PageFields& fields = {},
               StoryPosition start = {});

} // namespace zentrope::render
