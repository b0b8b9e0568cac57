// Adjusting a picture's pixels one by one, in straight (not premultiplied)
// ARGB, so that transparent parts stay transparent.
#include "render/pictures/pixel_adjustments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// The nearest byte to value (0 to 1): rounding half up, as std::lround
// does for values that are not negative, without its call.
int toByte(double value)
{
    return static_cast<int>(std::clamp(value, 0.0, 1.0) * 255 + 0.5);
}

// Contrast and brightness move a channel by its value alone: the adjusted
// value of each of the 256 a channel may have, worked out once.
struct ChannelTable {
    explicit ChannelTable(const PixelAdjustments& adjustments)
    {
        for (int value = 0; value < 256; ++value) {
            adjusted[static_cast<std::size_t>(value)] = adjustedChannel(value / 255.0, adjustments);
            bytes[static_cast<std::size_t>(value)] = toByte(adjusted[static_cast<std::size_t>(value)]);
        }
    }
    std::array<double, 256> adjusted;
    std::array<int, 256> bytes;
};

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
    // Contrast and brightness first, noting each pixel's lightness (for a
    // recolour) and the least of the pixels that show.
    const ChannelTable table(adjustments);
    std::vector<float> lightness(adjustments.recolor ? static_cast<std::size_t>(result.width()) * static_cast<std::size_t>(result.height()) : 0, 1);
    double darkest = 1;
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = row[x];
            if (adjustments.transparent && (pixel & RGB_MASK) == transparent) {
                row[x] = 0;
                continue;
            }
            const auto red = static_cast<std::size_t>(qRed(pixel)), green = static_cast<std::size_t>(qGreen(pixel)),
                       blue = static_cast<std::size_t>(qBlue(pixel));
            row[x] = qRgba(table.bytes[red], table.bytes[green], table.bytes[blue], qAlpha(pixel));
            if (!adjustments.recolor)
                continue;
            const double light = 0.299 * table.adjusted[red] + 0.587 * table.adjusted[green] + 0.114 * table.adjusted[blue];
            lightness[static_cast<std::size_t>(y) * static_cast<std::size_t>(result.width()) + static_cast<std::size_t>(x)]
                = static_cast<float>(light);
            if (qAlpha(pixel) > 0)
                darkest = std::min(darkest, light);
        }
    }
    if (!adjustments.recolor)
        return result;
    // The recolour's tints run from the picture's darkest pixel (the colour
    // itself) to white: a picture of one colour becomes the recolour.
    const double red = adjustments.recolor->redF(), green = adjustments.recolor->greenF(), blue = adjustments.recolor->blueF();
    const float* light = lightness.data();
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const double tint = darkest < 1 ? std::clamp((*light++ - darkest) / (1 - darkest), 0.0, 1.0) : 1.0;
            const auto mix = [tint](double channel) { return toByte(channel + (1 - channel) * tint); };
            row[x] = qRgba(mix(red), mix(green), mix(blue), qAlpha(row[x]));
        }
    }
    return result;
}

} // namespace zentrope::render
