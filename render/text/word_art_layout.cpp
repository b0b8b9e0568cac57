// Stretching each line of WordArt over its share of the box.
#include "render/text/word_art_layout.h"

#include "render/model/property_reading.h"
#include "render/text/span_format.h"

namespace zentrope::render {
namespace {

// The size the letters are drawn at before they are stretched, in the
// text's own units: a pixel size, the same on every device, large enough
// that the outlines keep their detail.
constexpr int drawingPixelSize = 100;

QFont fontOfCall(const DrawingCall& call)
{
    QFont font = fontOf(call.properties, {});
    font.setPixelSize(drawingPixelSize);
    return font;
}

} // namespace

std::vector<WordArtLine> layOutWordArt(const DrawingCall& call)
{
    const QRectF box(lengthInInches(call.properties, "svg:x", 0), lengthInInches(call.properties, "svg:y", 0),
                     lengthInInches(call.properties, "svg:width", 0), lengthInInches(call.properties, "svg:height", 0));
    std::vector<WordArtLine> laidOut;
    if (box.isEmpty() || call.text.empty())
        return laidOut;
    const QStringList lines = QString::fromUtf8(call.text.cstr()).split(u'\n');
    const QFont font = fontOfCall(call);
    const double lineHeight = box.height() / static_cast<double>(lines.size());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QPainterPath letters;
        letters.addText(0, 0, font, lines[index]);
        const QRectF extent = letters.boundingRect();
        if (extent.width() <= 0 || extent.height() <= 0)
            continue;
        const QRectF target(box.left(), box.top() + static_cast<double>(index) * lineHeight, box.width(), lineHeight);
        QTransform placement;
        placement.translate(target.left(), target.top());
        placement.scale(target.width() / extent.width(), target.height() / extent.height());
        placement.translate(-extent.left(), -extent.top());
        laidOut.push_back({lines[index], font, placement, placement.map(letters)});
    }
    return laidOut;
}

} // namespace zentrope::render
