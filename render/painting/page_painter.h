// Replaying one recorded page onto a QPainter: shapes with the current
// style, text boxes, tables and pictures, in drawing order.
#pragma once

#include "render/model/spooled_document.h"
#include "render/painting/story_chains.h"
#include "render/pictures/passed_picture_sink.h"

#include <QPainter>

namespace zentrope::render {

/// Paints page with painter, whose device is the output page; the page's
/// top-left corner is the device origin, and the device's logical
/// resolution gives the scale. The boxes of chained stories start where
/// chainStarts says. Pictures that passedPictures, the output's, carries as
/// they are go to it undecoded.
void paintPage(QPainter& painter, const SpooledPage& page, const ChainStarts& chainStarts = {}, PassedPictureSink* passedPictures = nullptr);

} // namespace zentrope::render
