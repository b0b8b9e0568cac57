// WordArt painted as text over its shadow, under its outline.
#include "render/painting/word_art_painter.h"

#include "render/model/property_reading.h"
#include "render/painting/shape_painter.h"
#include "render/text/word_art_layout.h"

namespace zentrope::render {

void paintWordArt(QPainter& painter, const DrawingCall& call)
{
    const std::vector<WordArtLine> lines = layOutWordArt(call);
    QPainterPath outline;
    for (const WordArtLine& line : lines)
        outline.addPath(line.outline);
    const std::optional<QColor> fill
        = textValue(call.properties, "draw:fill") == "solid" ? colorValue(call.properties, "draw:fill-color") : std::nullopt;
    if (const std::optional<Shadow> shadow = shadowOf(call.properties); shadow && fill)
        painter.fillPath(outline.translated(shadow->offset), shadow->color);
    if (fill)
        for (const WordArtLine& line : lines) {
            painter.save();
            painter.setTransform(line.placement, true);
            painter.setFont(line.font);
            painter.setPen(*fill);
            painter.drawText(QPointF(0, 0), line.text);
            painter.restore();
        }
    // The outline alone: the letters are filled and shadowed above.
    librevenge::RVNGPropertyList stroke = call.properties;
    stroke.insert("draw:fill", "none");
    stroke.insert("draw:shadow", "hidden");
    paintShape(painter, ShapeOutline{outline, true}, stroke);
}

} // namespace zentrope::render
