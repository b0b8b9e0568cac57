#include "render/pdf/pdf_images.h"

#include "render/pdf/pdf_deflate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// Filters the rows of samples (rowBytes each) where they are, each row
// gaining its filter's byte in front: the whole takes one byte a row more.
// Rows are done from the last up, so a row is still as it was when it
// serves as the row above, and each lands at or after where it was read.
void filterInPlace(std::string& samples, std::size_t rowBytes, std::size_t pixelBytes)
{
    const std::size_t rows = rowBytes == 0 ? 0 : samples.size() / rowBytes;
    samples.resize(rows * (rowBytes + 1));
    auto* bytes = reinterpret_cast<unsigned char*>(samples.data());
    // Simple loops over whole rows, each its own, which the compiler turns
    // into vector code.
    std::vector<unsigned char> sub(rowBytes), up(rowBytes), paeth(rowBytes);
    const std::vector<unsigned char> zeros(rowBytes, 0);
    for (std::size_t row = rows; row-- > 0;) {
        const unsigned char* current = bytes + row * rowBytes;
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
        static constexpr unsigned char filterTypes[4] = {0, 1, 2, 4}; // None, Sub, Up, Paeth
        const unsigned char* chosen[4] = {current, sub.data(), up.data(), paeth.data()};
        unsigned char* written = bytes + row * (rowBytes + 1);
        // The row as it is moves one place on for each row above it.
        std::memmove(written + 1, chosen[best], rowBytes);
        written[0] = filterTypes[best];
    }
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
    std::string filtered(band);
    filterInPlace(filtered, rowBytes, pixelBytes);
    return deflated(filtered).size() < deflated(band).size();
}

// Samples of width pixels a row, components bytes a pixel, compressed
// filtered or as they are, whichever packs tighter. They are filtered where
// they are: a large picture's samples are not copied again.
QPDFObjectHandle sampleStream(QPDF& pdf, std::string samples, int width, int components)
{
    const auto pixelBytes = static_cast<std::size_t>(components);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    if (!packsTighterFiltered(samples, rowBytes, pixelBytes)) {
        stream.replaceStreamData(deflated(samples), name("/FlateDecode"), QPDFObjectHandle::newNull());
        return stream;
    }
    filterInPlace(samples, rowBytes, pixelBytes);
    QPDFObjectHandle parameters = QPDFObjectHandle::newDictionary();
    parameters.replaceKey("/Predictor", QPDFObjectHandle::newInteger(15));
    parameters.replaceKey("/Colors", QPDFObjectHandle::newInteger(components));
    parameters.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    parameters.replaceKey("/Columns", QPDFObjectHandle::newInteger(width));
    stream.replaceStreamData(deflated(samples), name("/FlateDecode"), parameters);
    return stream;
}

// A copy of rows [first, first + count) of rowBytes each, with room for a
// filter byte a row; none of an empty string.
std::string rowsWithRoom(const std::string& samples, std::size_t first, std::size_t count, std::size_t rowBytes)
{
    std::string rows;
    if (samples.empty())
        return rows;
    rows.reserve(count * (rowBytes + 1));
    rows.assign(samples, first * rowBytes, count * rowBytes);
    return rows;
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
    // Room for a filter byte a row: the samples are filtered where they are.
    const auto rows = static_cast<std::size_t>(samples.height);
    if (image.format() == QImage::Format_Grayscale8) {
        samples.components = 1;
        samples.colour.reserve(pixels + rows);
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
    samples.colour.reserve(3 * pixels + rows);
    samples.colour.resize(3 * pixels);
    std::string alpha;
    if (alphaChannel) {
        alpha.reserve(pixels + rows);
        alpha.resize(pixels);
    }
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

QPDFObjectHandle PdfImages::imageObject(std::string colour, std::string alpha, int width, int rowCount, int components, bool smooth)
{
    QPDFObjectHandle image = sampleStream(m_pdf, std::move(colour), width, components);
    setImageKeys(image, width, rowCount, components == 1 ? "/DeviceGray" : "/DeviceRGB");
    if (smooth)
        image.getDict().replaceKey("/Interpolate", QPDFObjectHandle::newBool(true));
    if (!alpha.empty()) {
        QPDFObjectHandle mask = sampleStream(m_pdf, std::move(alpha), width, 1);
        setImageKeys(mask, width, rowCount, "/DeviceGray");
        image.getDict().replaceKey("/SMask", m_pdf.makeIndirectObject(mask));
    }
    return m_pdf.makeIndirectObject(image);
}

std::vector<PdfImageStrip> PdfImages::stripsOf(const QImage& picture, bool smooth)
{
    ImageSamples samples = samplesOf(picture);
    if (samples.colour.empty())
        return {};
    const std::size_t hash = std::hash<std::string_view>()(samples.colour) ^ (std::hash<std::string_view>()(samples.alpha) << 1);
    auto [known, added] = m_known.try_emplace({hash, samples.width, samples.height, smooth});
    if (!added)
        return known->second;
    const std::vector<std::pair<int, int>> strips = stripRows(samples.height);
    if (strips.size() == 1) {
        // The usual case: the samples go to be filtered as they are.
        known->second.push_back(
            {imageObject(std::move(samples.colour), std::move(samples.alpha), samples.width, samples.height, samples.components, smooth), 0,
             samples.height});
        return known->second;
    }
    const std::size_t width = static_cast<std::size_t>(samples.width);
    const std::size_t colourRow = width * static_cast<std::size_t>(samples.components);
    for (const auto& [first, count] : strips) {
        const auto firstRow = static_cast<std::size_t>(first), rows = static_cast<std::size_t>(count);
        known->second.push_back({imageObject(rowsWithRoom(samples.colour, firstRow, rows, colourRow),
                                             rowsWithRoom(samples.alpha, firstRow, rows, width), samples.width, count, samples.components,
                                             smooth),
                                 first, count});
    }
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
