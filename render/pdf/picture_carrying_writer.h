// Qt's PDF writer, carrying JPEG pictures into the PDF as they are: the
// painter draws a placeholder image in their place (see passed_pictures.h).
#pragma once

#include "render/pdf/passed_pictures.h"
#include "render/pictures/passed_picture_sink.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPdfWriter>

namespace zentrope::render {

class PictureCarryingPdfWriter : public QPdfWriter, public PassedPictureSink {
public:
    /// Writes to device; the pictures carried are noted in pictures.
    PictureCarryingPdfWriter(QIODevice* device, PassedPictures& pictures) : QPdfWriter(device), m_pictures(pictures) { }

    /// The image to draw for the picture in data, or a null image when it
    /// is not a JPEG a PDF holds unchanged. The same bytes give the same
    /// image, which Qt's writer then stores once.
    QImage placeholderFor(const QByteArray& data) override;

private:
    PassedPictures& m_pictures;
    QHash<QByteArray, QImage> m_placeholders; // by their samples
};

} // namespace zentrope::render
