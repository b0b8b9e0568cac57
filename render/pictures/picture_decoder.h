// Drawing the pictures libmspub hands over (raster images and metafiles)
// into a rectangle, as vectors where the format allows.
#pragma once

#include "render/pictures/passed_picture_sink.h"
#include "render/pictures/pixel_adjustments.h"

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace zentrope::render {

/// Draws the picture in data, stretched to target (painter coordinates).
/// WMF is played as vectors, EMF goes through SVG, PNG, JPEG (also CMYK),
/// BMP/DIB, GIF and TIFF are drawn as images. The format is recognised from
/// the data, the MIME type only breaks ties. A raster picture that
/// passedPictures, the output's, carries as it is is drawn as the
/// placeholder it gives. A picture with adjustments is drawn adjusted: a
/// raster one decoded (never passed as it is), a metafile drawn as a raster
/// picture of the target's size on the painter's device. Returns false,
/// drawing nothing, when the picture cannot be decoded (PICT, for example),
/// and notes it for takeLeftOutPictures (left_out_pictures.h).
bool drawPicture(QPainter& painter, const QByteArray& data, const QString& mimeType, const QRectF& target,
                 PassedPictureSink* passedPictures = nullptr, const PixelAdjustments& adjustments = {});

/// Fills area with copies of the raster picture in data at its own size (its
/// resolution, or 96 pixels an inch), the first at area's top-left corner.
/// Returns false, drawing nothing, for metafiles and undecodable data.
bool tilePicture(QPainter& painter, const QByteArray& data, const QString& mimeType, const QRectF& area);

} // namespace zentrope::render
