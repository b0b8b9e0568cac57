// Recognises picture formats by their first bytes and draws them: WMF with
// our own player, EMF through libemf2svg and Qt's SVG renderer (vector
// output), everything else through Qt's image readers.
#include "render/pictures/picture_decoder.h"

#include "render/pictures/dib.h"
#include "render/pictures/left_out_pictures.h"
#include "render/pictures/png_decoder.h"
#include "render/pictures/wmf_player.h"

#include "pubformat/byte_cursor.h"

#include <emf2svg.h>

#include <QImage>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace zentrope::render {
namespace {

bool looksLikeEmf(const QByteArray& data)
{
    const pubformat::ByteCursor header(pubformat::bytesOf(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))));
    return data.size() >= 44 && header.readU32At(0) == 1u && data.mid(40, 4) == QByteArray(" EMF");
}

bool drawEmf(QPainter& painter, const QByteArray& data, const QRectF& target)
{
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;
    char* svg = nullptr;
    size_t svgLength = 0;
    QByteArray copy = data;
    const int converted = emf2svg(copy.data(), static_cast<size_t>(copy.size()), &svg, &svgLength, &options);
    if (!converted || !svg) {
        std::free(svg);
        return false;
    }
    QSvgRenderer renderer(QByteArray(svg, static_cast<qsizetype>(svgLength)));
    std::free(svg);
    if (!renderer.isValid())
        return false;
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, target);
    return true;
}

// A raster picture; a null image for metafiles and what cannot be decoded.
QImage rasterImage(const QByteArray& data, const QString& mimeType)
{
    QImage image = decodePng(data);
    if (image.isNull() && !image.loadFromData(data)) {
        // Bitmaps may come as a bare DIB, without the file header.
        image = mimeType.contains("bmp") || mimeType.contains("dib") || !data.startsWith("BM") ? imageFromDib(data) : QImage();
    }
    return image;
}

bool drawMetafile(QPainter& painter, const QByteArray& data, const QRectF& target)
{
    return looksLikeWmf(data) ? playWmf(painter, data, target) : drawEmf(painter, data, target);
}

// A metafile drawn into a transparent image as large as target is on the
// painter's device (within a bound that keeps huge pages affordable), so
// that its pixels can be adjusted.
QImage metafileImage(const QPainter& painter, const QByteArray& data, const QRectF& target)
{
    constexpr double largestSide = 2400;
    const QRectF onDevice = painter.deviceTransform().mapRect(target);
    const double scale = std::min(1.0, largestSide / std::max(onDevice.width(), onDevice.height()));
    const QSize size(std::max(1, static_cast<int>(std::ceil(onDevice.width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(onDevice.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    imagePainter.setRenderHint(QPainter::Antialiasing);
    const bool drawn = drawMetafile(imagePainter, data, QRectF(QPointF(0, 0), QSizeF(size)));
    imagePainter.end();
    return drawn ? image : QImage();
}

} // namespace

bool drawPicture(QPainter& painter, const QByteArray& data, const QString& mimeType, const QRectF& target,
                 PassedPictureSink* passedPictures, const PixelAdjustments& adjustments)
{
    if (data.isEmpty() || target.isEmpty())
        return false;
    const bool metafile = looksLikeWmf(data) || looksLikeEmf(data);
    if (metafile && adjustments.leaveAsIs()) {
        if (drawMetafile(painter, data, target))
            return true;
        noteLeftOutPicture(data, mimeType);
        return false;
    }
    // Into our PDF, a JPEG goes as it is; its placeholder's samples must
    // reach the PDF exactly. An adjusted one cannot go as it is.
    QImage image = passedPictures && !metafile && adjustments.leaveAsIs() ? passedPictures->placeholderFor(data) : QImage();
    const bool placeholder = !image.isNull();
    if (!placeholder)
        image = adjustedImage(metafile ? metafileImage(painter, data, target) : rasterImage(data, mimeType), adjustments);
    if (image.isNull()) {
        noteLeftOutPicture(data, mimeType);
        return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::LosslessImageRendering, placeholder);
    painter.drawImage(target, image);
    painter.restore();
    return true;
}

bool tilePicture(QPainter& painter, const QByteArray& data, const QString& mimeType, const QRectF& area)
{
    if (data.isEmpty() || area.isEmpty() || looksLikeWmf(data) || looksLikeEmf(data))
        return false;
    const QImage image = rasterImage(data, mimeType);
    if (image.isNull())
        return false;
    // A picture without a resolution of its own tiles at 96 pixels an inch.
    const double dotsPerInchX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96;
    const double dotsPerInchY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96;
    QBrush tiles(image);
    tiles.setTransform(QTransform::fromScale(1 / dotsPerInchX, 1 / dotsPerInchY) * QTransform::fromTranslate(area.left(), area.top()));
    painter.fillRect(area, tiles);
    return true;
}

} // namespace zentrope::render
