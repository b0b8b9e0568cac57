// WordArt painted as a shape whose outline is its letters.
#include "render/painting/word_art_painter.h"

#include "render/painting/shape_painter.h"
#include "render/text/word_art_layout.h"

namespace zentrope::render {

void paintWordArt(QPainter& painter, const DrawingCall& call)
{
    QPainterPath letters;
    for (const WordArtLine& line : layOutWordArt(call))
        letters.addPath(line.outline);
    paintShape(painter, ShapeOutline{letters, true}, call.properties);
}

} // namespace zentrope::render
