// Recognises picture formats by their first bytes and draws them: WMF with
// our own player, EMF through libemf2svg and Qt's SVG renderer (vector
// output), everything else through Qt's image readers.
#include "render/picture_decoder.h"

#include "render/dib.h"
#include "render/wmf_player.h"

#include <emf2svg.h>

#include <QImage>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdlib>

namespace zentrope::render {
namespace {

bool looksLikeEmf(const QByteArray& data)
{
    return data.size() >= 44 && qFromLittleEndian<quint32>(data.constData()) == 1
        && data.mid(40, 4) == QByteArray(" EMF");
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

} // namespace

bool drawPicture(QPainter& painter, const QByteArray& data, const QString& mimeType, const QRectF& target)
{
    if (data.isEmpty() || target.isEmpty())
        return false;
    if (looksLikeWmf(data))
        return playWmf(painter, data, target);
    if (looksLikeEmf(data))
        return drawEmf(painter, data, target);
    QImage image;
    if (!image.loadFromData(data)) {
        // Bitmaps may come as a bare DIB, without the file header.
        image = mimeType.contains("bmp") || mimeType.contains("dib") || !data.startsWith("BM") ? imageFromDib(data) : QImage();
        if (image.isNull())
            return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
    return true;
}

} // namespace zentrope::render
