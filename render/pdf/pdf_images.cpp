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
// guess, whichever leaves the smallest values, which Flate then packs far
// tighter than the samples themselves.
std::string predicted(std::string_view samples, std::size_t rowBytes, std::size_t pixelBytes)
{
    const std::size_t rows = rowBytes == 0 ? 0 : samples.size() / rowBytes;
    std::string out(rows * (rowBytes + 1), '\0');
    std::string candidates[3] = {std::string(rowBytes, '\0'), std::string(rowBytes, '\0'), std::string(rowBytes, '\0')};
    const std::string zeros(rowBytes, '\0');
    for (std::size_t row = 0; row < rows; ++row) {
        const auto* current = reinterpret_cast<const unsigned char*>(samples.data() + row * rowBytes);
        const auto* above = reinterpret_cast<const unsigned char*>(row == 0 ? zeros.data() : samples.data() + (row - 1) * rowBytes);
        unsigned long long costs[3] = {0, 0, 0};
        for (std::size_t index = 0; index < rowBytes; ++index) {
            const int left = index >= pixelBytes ? current[index - pixelBytes] : 0;
            const int upperLeft = index >= pixelBytes ? above[index - pixelBytes] : 0;
            const int up = above[index];
            const int guess = left + up - upperLeft;
            const int toLeft = std::abs(guess - left), toUp = std::abs(guess - up), toUpperLeft = std::abs(guess - upperLeft);
            const int paeth = toLeft <= toUp && toLeft <= toUpperLeft ? left : toUp <= toUpperLeft ? up : upperLeft;
            const int differences[3] = {current[index] - left, current[index] - up, current[index] - paeth};
            for (int filter = 0; filter < 3; ++filter) {
                const auto difference = static_cast<signed char>(differences[filter]);
                candidates[filter][index] = static_cast<char>(difference);
                costs[filter] += static_cast<unsigned>(std::abs(difference));
            }
        }
        const int best = static_cast<int>(std::min_element(costs, costs + 3) - costs);
        static constexpr char filterTypes[3] = {1, 2, 4}; // Sub, Up, Paeth
        char* written = out.data() + row * (rowBytes + 1);
        written[0] = filterTypes[best];
        std::copy(candidates[best].begin(), candidates[best].end(), written + 1);
    }
    return out;
}

// Samples of width pixels a row, components bytes a pixel, filtered and
// compressed.
QPDFObjectHandle sampleStream(QPDF& pdf, std::string_view samples, int width, int components)
{
    const auto pixelBytes = static_cast<std::size_t>(components);
    QPDFObjectHandle parameters = QPDFObjectHandle::newDictionary();
    parameters.replaceKey("/Predictor", QPDFObjectHandle::newInteger(15));
    parameters.replaceKey("/Colors", QPDFObjectHandle::newInteger(components));
    parameters.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    parameters.replaceKey("/Columns", QPDFObjectHandle::newInteger(width));
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    stream.replaceStreamData(deflated(predicted(samples, static_cast<std::size_t>(width) * pixelBytes, pixelBytes)), name("/FlateDecode"),
                             parameters);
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
    const bool grey = image.isGrayscale();
    samples.components = grey ? 1 : 3;
    const std::size_t pixels = static_cast<std::size_t>(samples.width) * static_cast<std::size_t>(samples.height);
    samples.colour.resize(pixels * static_cast<std::size_t>(samples.components));
    char* colour = samples.colour.data();
    if (!image.hasAlphaChannel()) {
        const QImage rows = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        const std::size_t rowBytes = static_cast<std::size_t>(samples.width * samples.components);
        for (int row = 0; row < samples.height; ++row, colour += rowBytes)
            std::copy_n(reinterpret_cast<const char*>(rows.constScanLine(row)), rowBytes, colour);
        return samples;
    }
    const QImage rows = image.convertToFormat(QImage::Format_RGBA8888);
    std::string alpha(pixels, '\0');
    char* opacity = alpha.data();
    bool translucent = false;
    for (int row = 0; row < samples.height; ++row) {
        const uchar* pixel = rows.constScanLine(row);
        for (int column = 0; column < samples.width; ++column, pixel += 4) {
            if (grey) {
                *colour++ = static_cast<char>(pixel[0]);
            } else {
                *colour++ = static_cast<char>(pixel[0]);
                *colour++ = static_cast<char>(pixel[1]);
                *colour++ = static_cast<char>(pixel[2]);
            }
            *opacity++ = static_cast<char>(pixel[3]);
            translucent |= pixel[3] != 255;
        }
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
