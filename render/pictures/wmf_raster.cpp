// Masked clip art pairs an AND of a mask with an OR or XOR of the picture.
// With white the AND's neutral colour and black the OR's and XOR's, the pair
// drawn as two plain pictures with those colours left out gives what GDI
// gives for black-and-white masks.
#include "render/pictures/wmf_raster.h"

#include "render/pictures/wmf_constants.h"

#include <optional>

namespace zentrope::render::wmf {
namespace {

// The colour a raster operation leaves the page unchanged under, if any.
// Operations are told by their high word, the ternary operation's index.
std::optional<QRgb> neutralColor(std::uint32_t rasterOperation)
{
    const std::uint32_t operation = rasterOperation >> 16;
    if (operation == SRCAND >> 16)
        return qRgb(255, 255, 255);
    if (operation == SRCPAINT >> 16 || operation == SRCINVERT >> 16)
        return qRgb(0, 0, 0);
    return std::nullopt;
}

} // namespace

QImage imageUnderRasterOperation(const QImage& image, std::uint32_t rasterOperation)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const std::optional<QRgb> neutral = neutralColor(rasterOperation);
    if (!neutral)
        return result;
    for (int y = 0; y < result.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (*neutral & 0xFFFFFF))
                line[x] = 0;
    }
    return result;
}

} // namespace zentrope::render::wmf
