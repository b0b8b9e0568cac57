#include "render/pdf/pdf_images.h"

#include "render/pdf/pdf_deflate.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace zentrope::render {
namespace {

QPDFObjectHandle name(const char* text)
{
    return QPDFObjectHandle::newName(text);
}

// PNG's row filters (the PDF's predictor 15): each row is written as its
// difference from the pixel to the left (Sub), above (Up) or the Paeth
// guess, or as it is, whichever leaves the smallest values (PNG's own
// heuristic), which Flate then packs tighter.
// The sum of a filtered row's bytes taken as signed: the smaller, the
// tighter Flate packs it.
unsigned long long costOf(const unsigned char* row, std::size_t size)
{
    unsigned long long cost = 0;
    for (std::size_t index = 0; index < size; ++index)
        cost += static_cast<unsigned>(std::abs(static_cast<int>(static_cast<signed char>(row[index]))));
    return cost;
}

std::string predicted(std::string_view samples, std::size_t rowBytes, std::size_t pixelBytes)
{
    const std::size_t rows = rowBytes == 0 ? 0 : samples.size() / rowBytes;
    std::string out(rows * (rowBytes + 1), '\0');
    // Simple loops over whole rows, each its own, which the compiler turns
    // into vector code.
    std::vector<unsigned char> sub(rowBytes), up(rowBytes), paeth(rowBytes);
    const std::vector<unsigned char> zeros(rowBytes, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        const auto* current = reinterpret_cast<const unsigned char*>(samples.data() + row * rowBytes);
        const unsigned char* above = row == 0 ? zeros.data() : current - rowBytes;
        const std::size_t first = std::min(pixelBytes, rowBytes);
        for (std::size_t index = 0; index < first; ++index) {
            sub[index] = current[index];
            up[index] = static_cast<unsigned char>(current[index] - above[index]);
            paeth[index] = up[index]; // with nothing to the left, Paeth guesses the byte above
        }
        for (std::size_t index = first; index < rowBytes; ++index) {
            const int left = current[index - pixelBytes], upper = above[index], upperLeft = above[index - pixelBytes];
            sub[index] = static_cast<unsigned char>(current[index] - left);
            up[index] = static_cast<unsigned char>(current[index] - upper);
            const int toLeft = std::abs(upper - upperLeft), toUpper = std::abs(left - upperLeft),
                      toUpperLeft = std::abs(left + upper - 2 * upperLeft);
            const int guess = toLeft <= toUpper && toLeft <= toUpperLeft ? left : toUpper <= toUpperLeft ? upper : upperLeft;
            paeth[index] = static_cast<unsigned char>(current[index] - guess);
        }
        const unsigned long long costs[4]
            = {costOf(current, rowBytes), costOf(sub.data(), rowBytes), costOf(up.data(), rowBytes), costOf(paeth.data(), rowBytes)};
        const int best = static_cast<int>(std::min_element(costs, costs + 4) - costs);
        static constexpr char filterTypes[4] = {0, 1, 2, 4}; // None, Sub, Up, Paeth
        const unsigned char* chosen[4] = {current, sub.data(), up.data(), paeth.data()};
        char* written = out.data() + row * (rowBytes + 1);
        written[0] = filterTypes[best];
        std::copy(chosen[best], chosen[best] + rowBytes, written + 1);
    }
    return out;
}

// Whether rows of samples pack tighter filtered than as they are, judged on
// a band of rows from the middle of the picture: the filters' heuristic
// misjudges some pictures (flat colours, dithering), and compressing the
// whole picture both ways would cost twice the time.
bool packsTighterFiltered(std::string_view samples, std::size_t rowBytes, std::size_t pixelBytes)
{
    constexpr std::size_t sampleBytes = 64 * 1024;
    const std::size_t rows = samples.size() / rowBytes;
    const std::size_t bandRows = std::clamp<std::size_t>(sampleBytes / rowBytes, 1, rows);
    const std::string_view band = samples.substr((rows - bandRows) / 2 * rowBytes, bandRows * rowBytes);
    return deflated(predicted(band, rowBytes, pixelBytes)).size() < deflated(band).size();
}

// Samples of width pixels a row, components bytes a pixel, compressed
// filtered or as they are, whichever packs tighter.
QPDFObjectHandle sampleStream(QPDF& pdf, std::string_view samples, int width, int components)
{
    const auto pixelBytes = static_cast<std::size_t>(components);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    if (!packsTighterFiltered(samples, rowBytes, pixelBytes)) {
        stream.replaceStreamData(deflated(samples), name("/FlateDecode"), QPDFObjectHandle::newNull());
        return stream;
    }
    QPDFObjectHandle parameters = QPDFObjectHandle::newDictionary();
    parameters.replaceKey("/Predictor", QPDFObjectHandle::newInteger(15));
    parameters.replaceKey("/Colors", QPDFObjectHandle::newInteger(components));
    parameters.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    parameters.replaceKey("/Columns", QPDFObjectHandle::newInteger(width));
    stream.replaceStreamData(deflated(predicted(samples, rowBytes, pixelBytes)), name("/FlateDecode"), parameters);
    return stream;
}

void setImageKeys(QPDFObjectHandle& image, int width, int height, const char* colourSpace)
{
    QPDFObjectHandle dictionary = image.getDict();
    dictionary.replaceKey("/Type", name("/XObject"));
    dictionary.replaceKey("/Subtype", name("/Image"));
    dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dictionary.replaceKey("/ColorSpace", name(colourSpace));
    dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
}

} // namespace

ImageSamples samplesOf(const QImage& picture)
{
    ImageSamples samples;
    if (picture.isNull())
        return samples;
    // Only a picture wider than an image object may be is scaled (its
    // height goes into strips).
    const QImage image = picture.width() > largestImageSide
        ? picture.scaled(largestImageSide, picture.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        : picture;
    samples.width = image.width();
    samples.height = image.height();
    const std::size_t pixels = static_cast<std::size_t>(samples.width) * static_cast<std::size_t>(samples.height);
    if (image.format() == QImage::Format_Grayscale8) {
        samples.components = 1;
        samples.colour.resize(pixels);
        for (int row = 0; row < samples.height; ++row)
            std::copy_n(reinterpret_cast<const char*>(image.constScanLine(row)), samples.width,
                        samples.colour.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(samples.width));
        return samples;
    }
    // One pass over the pixels as 32-bit values (most decoded pictures are
    // already), noting whether every pixel is grey and every one opaque.
    const bool alphaChannel = image.hasAlphaChannel();
    const QImage::Format wanted = alphaChannel ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage values = image.format() == wanted ? image : image.convertToFormat(wanted);
    samples.colour.resize(3 * pixels);
    std::string alpha(alphaChannel ? pixels : 0, '\0');
    auto* colour = reinterpret_cast<unsigned char*>(samples.colour.data());
    auto* opacity = reinterpret_cast<unsigned char*>(alpha.data());
    bool grey = true, translucent = false;
    for (int row = 0; row < samples.height; ++row) {
        const auto* pixel = reinterpret_cast<const QRgb*>(values.constScanLine(row));
        for (int column = 0; column < samples.width; ++column) {
            const QRgb value = pixel[column];
            const auto red = static_cast<unsigned char>(qRed(value)), green = static_cast<unsigned char>(qGreen(value)),
                       blue = static_cast<unsigned char>(qBlue(value));
            *colour++ = red;
            *colour++ = green;
            *colour++ = blue;
            grey &= red == green && green == blue;
            if (alphaChannel) {
                *opacity++ = static_cast<unsigned char>(qAlpha(value));
                translucent |= qAlpha(value) != 255;
            }
        }
    }
    if (grey) {
        for (std::size_t index = 0; index < pixels; ++index)
            samples.colour[index] = samples.colour[3 * index];
        samples.colour.resize(pixels);
        samples.components = 1;
    }
    if (translucent)
        samples.alpha = std::move(alpha);
    return samples;
}

std::vector<std::pair<int, int>> stripRows(int height)
{
    std::vector<std::pair<int, int>> strips;
    if (height <= 0)
        return strips;
    const int count = (height + largestImageSide - 1) / largestImageSide;
    for (int index = 0, first = 0; index < count; ++index) {
        const int end = static_cast<int>(static_cast<long long>(height) * (index + 1) / count);
        strips.emplace_back(first, end - first);
        first = end;
    }
    return strips;
}

QPDFObjectHandle PdfImages::imageObject(const ImageSamples& samples, std::size_t firstRow, std::size_t rowCount, bool smooth)
{
    const std::size_t width = static_cast<std::size_t>(samples.width);
    const std::size_t colourRow = width * static_cast<std::size_t>(samples.components);
    QPDFObjectHandle image = sampleStream(m_pdf, std::string_view(samples.colour).substr(firstRow * colourRow, rowCount * colourRow),
                                          samples.width, samples.components);
    setImageKeys(image, samples.width, static_cast<int>(rowCount), samples.components == 1 ? "/DeviceGray" : "/DeviceRGB");
    if (smooth)
        image.getDict().replaceKey("/Interpolate", QPDFObjectHandle::newBool(true));
    if (!samples.alpha.empty()) {
        QPDFObjectHandle mask
            = sampleStream(m_pdf, std::string_view(samples.alpha).substr(firstRow * width, rowCount * width), samples.width, 1);
        setImageKeys(mask, samples.width, static_cast<int>(rowCount), "/DeviceGray");
        image.getDict().replaceKey("/SMask", m_pdf.makeIndirectObject(mask));
    }
    return m_pdf.makeIndirectObject(image);
}

std::vector<PdfImageStrip> PdfImages::stripsOf(const QImage& picture, bool smooth)
{
    const ImageSamples samples = samplesOf(picture);
    if (samples.colour.empty())
        return {};
    const std::size_t hash = std::hash<std::string_view>()(samples.colour) ^ (std::hash<std::string_view>()(samples.alpha) << 1);
    auto [known, added] = m_known.try_emplace({hash, samples.width, samples.height, smooth});
    if (!added)
        return known->second;
    for (const auto& [first, count] : stripRows(samples.height))
        known->second.push_back(
            {imageObject(samples, static_cast<std::size_t>(first), static_cast<std::size_t>(count), smooth), first, count});
    return known->second;
}

QPDFObjectHandle PdfImages::jpegObject(const std::string& bytes, const JpegLayout& layout)
{
    auto [known, added] = m_jpegs.try_emplace(&bytes);
    if (!added)
        return known->second;
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&m_pdf);
    image.replaceStreamData(bytes, name("/DCTDecode"), QPDFObjectHandle::newNull());
    setImageKeys(image, layout.width, layout.height, layout.components == 1 ? "/DeviceGray" : "/DeviceRGB");
    known->second = m_pdf.makeIndirectObject(image);
    return known->second;
}

} // namespace zentrope::render
