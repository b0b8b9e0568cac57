// Pictures made by our own code for the sample and benchmark documents,
// painted with Qt and encoded as PNG or JPEG.
#pragma once

#include "mkpub/document.h"

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

/// A landscape of sky, sun and hills, `width` by `height` pixels.
std::vector<std::uint8_t> paintLandscape(int width, int height, PictureFormat format);

/// Concentric rings in two colours, for corpus pictures of many kinds.
std::vector<std::uint8_t> paintRings(int width, int height, Color inner, Color outer, PictureFormat format);

} // namespace zentrope::mkpub
