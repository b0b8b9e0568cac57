// Adjusting a picture's pixels one by one, in straight (not premultiplied)
// ARGB, so that transparent parts stay transparent.
#include "render/pictures/pixel_adjustments.h"

#include <algorithm>
#include <cmath>

namespace zentrope::render {
namespace {

double adjustedChannel(double value, const PixelAdjustments& adjustments)
{
    value = (value - 0.5) * adjustments.contrast + 0.5;
    value = std::clamp(value, 0.0, 1.0);
    if (adjustments.brightness > 0)
        value += (1 - value) * std::min(1.0, adjustments.brightness);
    else if (adjustments.brightness < 0)
        value *= 1 + std::max(-1.0, adjustments.brightness);
    return value;
}

int toByte(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

bool PixelAdjustments::leaveAsIs() const
{
    return std::fabs(contrast - 1) < 1e-6 && std::fabs(brightness) < 1e-6 && !recolor && !transparent;
}

QImage adjustedImage(const QImage& image, const PixelAdjustments& adjustments)
{
    if (adjustments.leaveAsIs() || image.isNull())
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = adjustments.transparent ? adjustments.transparent->rgb() & RGB_MASK : 0;
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = row[x];
            if (adjustments.transparent && (pixel & RGB_MASK) == transparent) {
                row[x] = 0;
                continue;
            }
            double red = adjustedChannel(qRed(pixel) / 255.0, adjustments);
            double green = adjustedChannel(qGreen(pixel) / 255.0, adjustments);
            double blue = adjustedChannel(qBlue(pixel) / 255.0, adjustments);
            if (adjustments.recolor) {
                const double lightness = 0.299 * red + 0.587 * green + 0.114 * blue;
                red = adjustments.recolor->redF() + (1 - adjustments.recolor->redF()) * lightness;
                green = adjustments.recolor->greenF() + (1 - adjustments.recolor->greenF()) * lightness;
                blue = adjustments.recolor->blueF() + (1 - adjustments.recolor->blueF()) * lightness;
            }
            row[x] = qRgba(toByte(red), toByte(green), toByte(blue), qAlpha(pixel));
        }
    }
    return result;
}

} // namespace zentrope::render
