// Pictures as PDF image objects. A JPEG that a PDF holds as it is goes in
// byte for byte (DCTDecode); every other picture goes in losslessly: its
// samples filtered as PNG filters them and Flate-compressed, grey where the
// picture is grey, its alpha as a soft mask. A picture taller than a viewer
// takes in one image is cut into strips drawn one under the other; only one
// wider than that is scaled.
#pragma once

#include "render/pictures/jpeg_layout.h"

#include <QImage>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace zentrope::render {

/// The largest width or height of one image object: what widespread
/// viewers take in one image (Acrobat's limit; poppler's is higher).
inline constexpr int largestImageSide = 32767;

/// A picture's samples as a PDF image holds them: rows without padding,
/// one byte a component (1 grey, 3 red-green-blue), and alpha when some
/// pixel is not opaque.
struct ImageSamples {
    int width = 0;
    int height = 0;
    int components = 3;
    std::string colour;
    std::string alpha; // empty when every pixel is opaque
};

/// The samples of image, losslessly (a null image gives none).
ImageSamples samplesOf(const QImage& image);

/// The rows of each strip of an image of this height: [first, count) pairs
/// of at most largestImageSide rows, as even as they can be.
std::vector<std::pair<int, int>> stripRows(int height);

/// One image object and the rows of the drawn picture it shows.
struct PdfImageStrip {
    QPDFObjectHandle image;
    int firstRow = 0;
    int rowCount = 0;
};

class PdfImages {
public:
    explicit PdfImages(QPDF& pdf) : m_pdf(pdf) { }

    /// The strips that draw image, top to bottom; the same samples give the
    /// same objects. Empty for a null image.
    std::vector<PdfImageStrip> stripsOf(const QImage& image, bool smooth);

    /// The image object holding the JPEG in bytes as it is.
    QPDFObjectHandle jpegObject(const std::string& bytes, const JpegLayout& layout);

private:
    /// One strip's image object, from its colour rows and, where some
    /// pixel is not opaque, its alpha rows; both are consumed.
    QPDFObjectHandle imageObject(std::string colour, std::string alpha, int width, int rowCount, int components, bool smooth);

    QPDF& m_pdf;
    // By the samples' hash, size and smoothing: pictures decoded anew for
    // each place they are drawn are stored once.
    std::map<std::tuple<std::size_t, int, int, bool>, std::vector<PdfImageStrip>> m_known;
    std::map<const std::string*, QPDFObjectHandle> m_jpegs;
};

} // namespace zentrope::render
