// The changes Publisher makes to a picture's pixels as it shows it:
// contrast, brightness, a recolour and a colour left transparent.
#pragma once

#include <QColor>
#include <QImage>

#include <optional>

namespace zentrope::render {

struct PixelAdjustments {
    /// The factor each channel's distance from mid-grey is scaled by.
    double contrast = 1;
    /// From -1 (black) through 0 (unchanged) to 1 (white): how far each
    /// channel moves toward white, or toward black below 0.
    double brightness = 0;
    /// Each pixel becomes a tint of this colour by its lightness: the
    /// picture's darkest pixels the colour itself, white ones white.
    std::optional<QColor> recolor;
    /// Pixels of exactly this colour are left out.
    std::optional<QColor> transparent;

    /// Whether the adjustments leave every pixel as it is.
    bool leaveAsIs() const;
};

/// image with adjustments applied (transparency first, then contrast,
/// brightness and recolour), its alpha otherwise kept; image itself when
/// they leave it as it is.
QImage adjustedImage(const QImage& image, const PixelAdjustments& adjustments);

} // namespace zentrope::render
