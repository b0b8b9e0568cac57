// Recognises picture formats by their first bytes and draws them: WMF with
// our own player, EMF through libemf2svg and Qt's SVG renderer (vector
// output), everything else through Qt's image readers.
#include "render/pictures/picture_decoder.h"

#include "render/pictures/dib.h"
#include "render/pictures/png_decoder.h"
#include "render/pictures/wmf_player.h"

#include "pubformat/byte_cursor.h"

#include <emf2svg.h>

#include <QImage>
#include <QSvgRenderer>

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

} // namespace

bool drawPicture(QPainter& painter, const QByteArray& data, const QString& mimeType, const QRectF& target,
                 PassedPictureSink* passedPictures)
{
    if (data.isEmpty() || target.isEmpty())
        return false;
    if (looksLikeWmf(data))
        return playWmf(painter, data, target);
    if (looksLikeEmf(data))
        return drawEmf(painter, data, target);
    // Into our PDF, a JPEG goes as it is; its placeholder's samples must
    // reach the PDF exactly.
    QImage image = passedPictures ? passedPictures->placeholderFor(data) : QImage();
    const bool placeholder = !image.isNull();
    if (!placeholder)
        image = rasterImage(data, mimeType);
    if (image.isNull())
        return false;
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
