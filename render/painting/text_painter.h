// Painting the text of a text box or table cell: its lines, laid out by
// text/text_layout.h, drawn in the frame and turned with it, with their
// character effects, list labels and the text of the objects anchored in
// them.
#pragma once

#include "render/model/drawing_calls.h"
#include "render/painting/content_tagger.h"
#include "render/text/text_fields.h"
#include "render/text/text_frame.h"
#include "render/text/text_layout.h"

#include <QPainter>

#include <map>
#include <span>

namespace zentrope::render {

/// Where the paragraphs of a text go in a tagged PDF: the section (a text
/// box's Sect, a table cell's TD) that holds them, and the elements made so
/// far for its story's paragraphs, by their index in the story, which a
/// paragraph that goes on from an earlier box keeps.
struct ParagraphTags {
    ContentTagger& tagger;
    StructureTree::Element section;
    std::map<std::size_t, StructureTree::Element>& paragraphs;
};

/// Paints text, laid out with the metrics of painter's device. painter's
/// coordinates are inches. With tags, each paragraph that shows a line is
/// marked as its paragraph's element (a heading where its style is one).
void paintLaidOutText(QPainter& painter, const LaidOutText& text, const ParagraphTags* tags = nullptr);

/// Lays out content (the calls between opening the frame and closing it:
/// paragraphs, spans, text, tabs, spaces and line breaks) in frame and
/// paints it from start on. painter's coordinates are inches, its device the
/// output (for font metrics at the output's resolution). fields gives the
/// values of the field codes in the text.
void paintText(QPainter& painter, const TextFrame& frame, std::span<const DrawingCall> content, const PageFields& fields = {},
               StoryPosition start = {}, const ParagraphTags* tags = nullptr);

} // namespace zentrope::render
