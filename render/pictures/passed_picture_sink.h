// Where a picture may go into the output as it is, neither decoded nor
// encoded again: an output that can carry a picture's own bytes (the PDF
// writer carries JPEGs, pdf/pdf_document.h) implements this, and
// the picture decoder draws the image it hands back in the picture's place.
#pragma once

#include <QByteArray>
#include <QImage>

namespace zentrope::render {

class PassedPictureSink {
public:
    virtual ~PassedPictureSink() = default;

    /// The image to draw, exactly (without smoothing its samples away), in
    /// the place of the picture in data, which the output then carries as
    /// it is; a null image when the output cannot carry that picture. The
    /// same bytes give the same image.
    virtual QImage placeholderFor(const QByteArray& data) = 0;
};

} // namespace zentrope::render
