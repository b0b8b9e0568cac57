// Painting and encoding the pictures with QImage and QPainter; no text is
// drawn, so no font or display is needed.
#include "mkpub/artwork.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zentrope::mkpub {

namespace {

std::vector<std::uint8_t> encode(const QImage& image, PictureFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is saved with Qt's default setting (-1) and JPEG at quality 88; the result is whatever
    // bytes the save put into the buffer.
    image.save(&buffer, format == PictureFormat::Png ? "PNG" : "JPEG", format == PictureFormat::Png ? -1 : 88);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

QColor toQColor(Color color)
{
    return QColor(color.red, color.green, color.blue);
}

// A closed shape from the bottom edge up to the baseline, arching to the right edge. The control
// point lies 2 × peakHeight above the baseline, so the curve's middle rises exactly peakHeight
// above it: 0.25·b + 0.5·(b − 2h) + 0.25·b = b − h.
QPainterPath hill(double width, double height, double baseline, double peakX, double peakHeight)
{
    QPainterPath path;
    path.moveTo(0, height);
    path.lineTo(0, baseline);
    path.quadTo(peakX, baseline - 2 * peakHeight, width, baseline);
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

} // namespace

std::vector<std::uint8_t> paintLandscape(int width, int height, PictureFormat format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(250, 200, 150));
    painter.fillRect(image.rect(), sky);
    // The gradient's radius (0.18 h) is larger than the disc's (0.16 h), so the disc's edge stops
    // short of the gradient's outer colour.
    QRadialGradient sun(width * 0.72, height * 0.35, height * 0.18);
    sun.setColorAt(0, QColor(255, 245, 180));
    sun.setColorAt(1, QColor(255, 170, 60));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(width * 0.72, height * 0.35), height * 0.16, height * 0.16);
    painter.setBrush(QColor(90, 150, 80));
    // The far hill is painted first and the nearer, lower one over it. For a height of 100, the
    // baselines are 75 and 88, and the crests rise 20 and 15 above them.
    painter.drawPath(hill(width, height, height * 0.75, width * 0.3, height * 0.2));
    painter.setBrush(QColor(50, 110, 60));
    painter.drawPath(hill(width, height, height * 0.88, width * 0.7, height * 0.15));
    painter.end();
    return encode(image, format);
}

std::vector<std::uint8_t> paintRings(int width, int height, Color inner, Color outer, PictureFormat format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toQColor(outer));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = std::min(width, height) / 2.0;
    // The largest ellipse comes first and each smaller one is painted over it. Odd rings take the
    // inner colour, so both the outermost ring and the centre are inner. The radii are stretched
    // to the picture's shape: for 200 × 100, ring 5 has radii 100 and 50 and touches all four
    // edges.
    for (int ring = 5; ring >= 1; --ring) {
        painter.setBrush(ring % 2 ? toQColor(inner) : toQColor(outer));
        painter.drawEllipse(QPointF(width / 2.0, height / 2.0), radius * ring / 5 * width / std::min(width, height),
                            radius * ring / 5 * height / std::min(width, height));
    }
    painter.end();
    return encode(image, format);
}

} // namespace zentrope::mkpub
