// Reads the chunks, inflates the image data in one call and undoes each
// row's filter in place, then lays the samples out as Qt's reader does:
// RGB32 for colour, ARGB32 (not premultiplied) where there is alpha,
// Grayscale8 for grey, Indexed8 for a palette.
#include "render/pictures/png_decoder.h"

#include "pubformat/byte_cursor.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zentrope::render {
namespace {

using pubformat::ByteCursor;
using pubformat::ByteOrder;
using pubformat::bytesOf;

constexpr std::string_view signature{"\x89PNG\r\n\x1a\n", 8};
// A chunk's length, type and checksum around its data.
constexpr std::size_t chunkFrameSize = 12;
// Qt's readers refuse images above this size, in bytes of ARGB32.
constexpr std::uint64_t largestImageBytes = 256ull << 20;

// The colour types this decoder handles; channelsOf turns each into its samples per pixel.
enum ColourType : std::uint8_t { Grey = 0, Colour = 2, Palette = 3, GreyAlpha = 4, ColourAlpha = 6 };

// Samples per pixel for a colour type; a palette pixel is one index sample. Any other value gives
// 0, which the IHDR check below takes as a refusal.
int channelsOf(std::uint8_t colourType)
{
    switch (colourType) {
    case Grey:
    case Palette:
        return 1;
    case GreyAlpha:
        return 2;
    case Colour:
        return 3;
    case ColourAlpha:
        return 4;
    default:
        return 0;
    }
}

// The IHDR fields the decoder keeps. channels comes from colourType and sizes each row at width ×
// channels bytes plus one filter byte.
struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t colourType = 0;
    int channels = 0;
};

// Everything readChunks gathers for decodePng and imageOf. palette holds opaque colours.
// paletteAlpha holds the raw tRNS bytes, which for a palette image give each entry's alpha in
// order.
struct Chunks {
    Header header;
    std::vector<unsigned char> imageData; // the IDAT chunks, joined
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> paletteAlpha;
    bool colourKey = false; // tRNS on grey or colour
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
};

// The chunks up to IEND; false when they are damaged or describe an image
// this decoder leaves to Qt.
bool readChunks(const unsigned char* bytes, std::size_t size, Chunks& chunks)
{
    // Chunk lengths and fields are read big-endian; each read gives an empty optional when the
    // bytes run out.
    ByteCursor cursor(std::span<const std::uint8_t>(bytes, size), ByteOrder::BigEndian);
    const auto mark = cursor.readBytes(signature.size());
    if (!mark || !std::equal(mark->begin(), mark->end(), bytesOf(signature).begin()))
        return false;
    bool sawHeader = false;
    // A chunk needs at least its 12 frame bytes. If fewer remain before IEND, the loop ends and
    // the data is refused.
    while (cursor.remaining() >= chunkFrameSize) {
        // A chunk: its data's length, its type, its data, its checksum.
        const auto length = cursor.readU32();
        const auto typeBytes = cursor.readBytes(4);
        const auto data = length ? cursor.readBytes(*length) : std::nullopt;
        if (!data || !cursor.skip(sizeof(std::uint32_t)))
            return false;
        const std::string_view type(reinterpret_cast<const char*>(typeBytes->data()), typeBytes->size());
        ByteCursor body(*data, ByteOrder::BigEndian);
        // IHDR must come first, because the palette, tRNS and size checks below read the header it
        // fills.
        if (!sawHeader && type != "IHDR")
            return false;
        if (type == "IHDR") {
            // A second IHDR is damage, and so is one not of 13 bytes (two 32-bit sizes and five
            // single bytes).
            if (sawHeader || *length != 13)
                return false;
            sawHeader = true;
            Header& header = chunks.header;
            header.width = body.readU32().value_or(0);
            header.height = body.readU32().value_or(0);
            const auto bitDepth = body.readU8(), colourType = body.readU8(), compression = body.readU8(), filter = body.readU8(),
                       interlace = body.readU8();
            header.colourType = colourType.value_or(0);
            header.channels = channelsOf(header.colourType);
            const bool eightBit = bitDepth == 8, standard = compression == 0 && filter == 0, interlaced = interlace != 0;
            // The pixel count is taken in 64 bits so that it cannot overflow. 8192 × 8192 × 4 is
            // exactly the limit and passes; 8192 × 8193 × 4 does not.
            if (!eightBit || !standard || interlaced || header.channels == 0 || header.width == 0 || header.height == 0
                || std::uint64_t(header.width) * header.height * 4 > largestImageBytes)
                return false;
        } else if (type == "PLTE") {
            // One palette of 256 colours at most; a second is damage.
            if (!chunks.palette.empty() || data->size() % 3 != 0 || data->size() / 3 > 256)
                return false;
            for (std::size_t entry = 0; entry < data->size() / 3; ++entry)
                chunks.palette.push_back(qRgb((*data)[3 * entry], (*data)[3 * entry + 1], (*data)[3 * entry + 2]));
        } else if (type == "tRNS") {
            // On a grey or colour image a tRNS chunk is a colour key, which is refused at IEND. On
            // a palette image the same bytes are alphas for each entry.
            if (chunks.header.colourType != Palette)
                chunks.colourKey = true;
            chunks.paletteAlpha.assign(data->begin(), data->end());
        } else if (type == "pHYs") {
            const auto x = body.readU32(), y = body.readU32();
            // The nine bytes are two 32-bit densities and a unit byte. Densities are used only for
            // unit 1 and are clamped to INT32_MAX so that they fit QImage's int.
            if (*length == 9 && body.readU8() == 1) { // a unit of one metre
                chunks.dotsPerMeterX = int(std::min<std::uint32_t>(*x, INT32_MAX));
                chunks.dotsPerMeterY = int(std::min<std::uint32_t>(*y, INT32_MAX));
            }
        } else if (type == "IDAT") {
            // IDAT chunks are joined in file order, because one zlib stream runs across all of
            // them and is inflated in a single call.
            chunks.imageData.insert(chunks.imageData.end(), data->begin(), data->end());
        } else if (type == "IEND") {
            // IEND ends the read. It succeeds only with some image data, with a palette when the
            // image is a palette image, and with no colour key.
            return !chunks.colourKey && !chunks.imageData.empty() && (chunks.header.colourType != Palette || !chunks.palette.empty());
        }
    }
    // Running out of bytes before IEND counts as damage.
    return false;
}

// Lets unique_ptr free the decompressor with libdeflate's own release function.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The image data inflated: each row's filter byte, then its samples.
bool inflate(const std::vector<unsigned char>& compressed, std::span<unsigned char> rows)
{
    // Each thread makes one decompressor on first use, keeps it for later pictures and frees it
    // when the thread ends. If that allocation fails, the pointer stays null, and every call on
    // that thread returns false.
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    std::size_t produced = 0;
    const libdeflate_result result
        = libdeflate_zlib_decompress(decompressor.get(), compressed.data(), compressed.size(), rows.data(), rows.size(), &produced);
    // The stream must fill rows exactly. A shorter one would leave bytes unset and is refused,
    // which is why decodePng need not zero the buffer.
    return result == LIBDEFLATE_SUCCESS && produced == rows.size();
}

// The Paeth predictor picks the neighbour nearest to left + up − upLeft, with ties going to left,
// then up. Example: left 10, up 20, upLeft 15 give estimate 15 and distances 5, 5 and 0, so the
// result is 15.
unsigned char paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes a row's filter in place; previous is the row above, unfiltered
// (null for the first row). False for an unknown filter.
bool unfilter(unsigned char filter, unsigned char* row, const unsigned char* previous, std::size_t length, int bytesPerPixel)
{
    // step is the distance back to the same sample of the pixel on the left. Bytes before the
    // first pixel count as 0.
    const auto step = static_cast<std::size_t>(bytesPerPixel);
    switch (filter) {
    case 0:
        return true;
    case 1:
        // Sub adds the already unfiltered byte one pixel to the left. The first pixel has no such
        // byte, so the loop starts at step. Sums wrap modulo 256: 200 + 100 gives 44.
        for (std::size_t index = step; index < length; ++index)
            row[index] = static_cast<unsigned char>(row[index] + row[index - step]);
        return true;
    case 2:
        // Up on the first row would add zeros, so the row stays as it is.
        if (previous)
            for (std::size_t index = 0; index < length; ++index)
                row[index] = static_cast<unsigned char>(row[index] + previous[index]);
        return true;
    case 3:
        for (std::size_t index = 0; index < length; ++index) {
            const int left = index >= step ? row[index - step] : 0;
            const int up = previous ? previous[index] : 0;
            // Average adds the floor of (left + up) / 2, taken in int before wrapping; left 255
            // and up 1 add 128.
            row[index] = static_cast<unsigned char>(row[index] + (left + up) / 2);
        }
        return true;
    case 4:
        for (std::size_t index = 0; index < length; ++index) {
            const int left = index >= step ? row[index - step] : 0;
            const int up = previous ? previous[index] : 0;
            const int upLeft = previous && index >= step ? previous[index - step] : 0;
            row[index] = static_cast<unsigned char>(row[index] + paeth(left, up, upLeft));
        }
        return true;
    default:
        return false;
    }
}

// Copies the unfiltered rows into a QImage whose format matches the colour type. Each row still
// starts with its filter byte, so samples begin one byte in.
QImage imageOf(const Chunks& chunks, std::span<const unsigned char> rows)
{
    const Header& header = chunks.header;
    const int width = int(header.width), height = int(header.height);
    const std::size_t stride = std::size_t(header.width) * std::size_t(header.channels) + 1;
    QImage image;
    switch (header.colourType) {
    case Grey:
        image = QImage(width, height, QImage::Format_Grayscale8);
        break;
    case Palette: {
        image = QImage(width, height, QImage::Format_Indexed8);
        // Indices past the palette show black, as libpng shows them.
        QList<QRgb> colours(256, qRgb(0, 0, 0));
        for (std::size_t entry = 0; entry < chunks.palette.size(); ++entry) {
            const int alpha = entry < chunks.paletteAlpha.size() ? chunks.paletteAlpha[entry] : 255;
            colours[qsizetype(entry)]
                = qRgba(qRed(chunks.palette[entry]), qGreen(chunks.palette[entry]), qBlue(chunks.palette[entry]), alpha);
        }
        image.setColorTable(colours);
        break;
    }
    case Colour:
        image = QImage(width, height, QImage::Format_RGB32);
        break;
    default:
        image = QImage(width, height, QImage::Format_ARGB32);
        break;
    }
    // A null image here means QImage could not allocate the pixels, and the decoder then returns
    // null as well.
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const unsigned char* samples = rows.data() + std::size_t(y) * stride + 1;
        uchar* line = image.scanLine(y);
        auto* pixels = reinterpret_cast<QRgb*>(line);
        switch (header.colourType) {
        case Grey:
        case Palette:
            // Both formats hold one byte per pixel, so a row of samples is copied as it is.
            std::memcpy(line, samples, std::size_t(width));
            break;
        case GreyAlpha:
            for (int x = 0; x < width; ++x)
                pixels[x] = qRgba(samples[2 * x], samples[2 * x], samples[2 * x], samples[2 * x + 1]);
            break;
        case Colour:
            for (int x = 0; x < width; ++x)
                pixels[x] = qRgb(samples[3 * x], samples[3 * x + 1], samples[3 * x + 2]);
            break;
        default:
            if constexpr (std::endian::native == std::endian::little) {
                // Red, green, blue, alpha read as one word: only red and blue
                // swap places (a loop the compiler vectorises).
                for (int x = 0; x < width; ++x) {
                    std::uint32_t word;
                    std::memcpy(&word, samples + 4 * x, 4);
                    // Loaded on a little-endian machine, the bytes R, G, B, A form A<<24 | B<<16 |
                    // G<<8 | R. QRgb is A<<24 | R<<16 | G<<8 | B, so the mask keeps alpha and
                    // green while red and blue trade bytes.
                    pixels[x] = (word & 0xFF00FF00u) | (word & 0xFFu) << 16 | (word >> 16 & 0xFFu);
                }
            } else {
                for (int x = 0; x < width; ++x)
                    pixels[x] = qRgba(samples[4 * x], samples[4 * x + 1], samples[4 * x + 2], samples[4 * x + 3]);
            }
            break;
        }
    }
    // The pHYs density is set only when both axes are positive; otherwise QImage's default
    // resolution stays.
    if (chunks.dotsPerMeterX > 0 && chunks.dotsPerMeterY > 0) {
        image.setDotsPerMeterX(chunks.dotsPerMeterX);
        image.setDotsPerMeterY(chunks.dotsPerMeterY);
    }
    return image;
}

} // namespace

// The steps run in a fixed order: readChunks gives the size, inflate fills the rows, unfilter
// works down them in place, and imageOf lays out the pixels. Any failure gives a null image.
QImage decodePng(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto size = static_cast<std::size_t>(data.size());
    Chunks chunks;
    if (!readChunks(bytes, size, chunks))
        return {};
    // Each row is its filter byte plus width × channels samples, so 100 colour pixels take 301
    // bytes.
    const std::size_t stride = std::size_t(chunks.header.width) * std::size_t(chunks.header.channels) + 1;
    // Not zeroed first: the inflated data fills every byte or the image is refused.
    const std::size_t rowBytes = stride * chunks.header.height;
    const std::unique_ptr<unsigned char[]> rowStore(new unsigned char[rowBytes]);
    const std::span<unsigned char> rows(rowStore.get(), rowBytes);
    if (!inflate(chunks.imageData, rows))
        return {};
    for (std::size_t y = 0; y < chunks.header.height; ++y) {
        unsigned char* row = rows.data() + y * stride;
        // Points at the row above, past its filter byte. Rows are unfiltered from the top down, so
        // that row is already finished when this one reads it.
        const unsigned char* previous = y > 0 ? row - stride + 1 : nullptr;
        if (!unfilter(row[0], row + 1, previous, stride - 1, chunks.header.channels))
            return {};
    }
    return imageOf(chunks, rows);
}

} // namespace zentrope::render
