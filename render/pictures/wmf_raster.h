// Bitmap raster operations on a page that cannot combine pixels (a PDF):
// each operation becomes the picture drawn plainly, with the pixels through
// which the background would show made transparent.
#pragma once

#include <QImage>

#include <cstdint>

namespace zentrope::render::wmf {

/// `image` as it is drawn under `rasterOperation`: SRCAND leaves the page
/// as it is under white, SRCPAINT and SRCINVERT under black, so those
/// pixels become transparent; SRCCOPY and the rest draw every pixel.
QImage imageUnderRasterOperation(const QImage& image, std::uint32_t rasterOperation);

} // namespace zentrope::render::wmf
