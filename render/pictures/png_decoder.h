// Decoding PNG pictures. Most pictures of a document are PNGs of millions of
// pixels, and libpng inflates them through zlib a row at a time; libdeflate
// inflates the whole image data at once, two to three times as fast. What
// this decoder does not cover (interlaced images, samples of other than 8
// bits, colour keys) is left to Qt's reader.
#pragma once

#include <QByteArray>
#include <QImage>

namespace zentrope::render {

/// The picture in a non-interlaced PNG of 8-bit samples (grey, grey and
/// alpha, colour, colour and alpha, or a palette), with its resolution; a
/// null image for anything else, damaged data included.
QImage decodePng(const QByteArray& data);

} // namespace zentrope::render
