// Device-independent bitmaps: a BITMAPINFO and its bits, as WMF, EMF and
// Publisher store them, without the file header of a .bmp file.
#pragma once

#include <QByteArray>
#include <QImage>

namespace zentrope::render {

/// The image of a DIB; null when it cannot be read.
QImage imageFromDib(const QByteArray& dib);

} // namespace zentrope::render
