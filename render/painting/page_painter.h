// Replaying one recorded page onto a QPainter: shapes with the current
// style, text boxes, tables and pictures, in drawing order.
#pragma once

#include "render/model/spooled_document.h"
#include "render/painting/content_tagger.h"
#include "render/painting/story_chains.h"
#include "render/pictures/passed_picture_sink.h"

#include <QPainter>

namespace zentrope::render {

/// Paints page with painter, whose device is the output page; the page's
/// top-left corner is the device origin, and the device's logical
/// resolution gives the scale. The boxes of chained stories start where
/// chainStarts says. Pictures that passedPictures, the output's, carries as
/// they are go to it undecoded. With tagger, whose page this is, every item
/// is marked: a text box's paragraphs in an Art and Sect (a story's boxes
/// on the page share them), pictures and WordArt as Figures, tables as
/// Tables, and the rest (backgrounds, lines, borders, plain shapes) as page
/// furniture. The items' elements stand in drawing order, the order of the
/// page's shapes in the file: Publisher's own structure on the pairs lists
/// them so, whatever the boxes' places on the page or their chains.
void paintPage(QPainter& painter, const SpooledPage& page, const ChainStarts& chainStarts = {}, PassedPictureSink* passedPictures = nullptr,
               ContentTagger* tagger = nullptr);

} // namespace zentrope::render
