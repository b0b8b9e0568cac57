// PNG pictures decode to the pixels Qt's own reader gives, for every colour
// type and row filter; what the decoder leaves to Qt, and damaged data, give
// a null image.
#include "render/pictures/png_decoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

#include <array>
#include <functional>

namespace zentrope::render {
namespace {

// Encodes the image as PNG in memory. A failed write is recorded, but the (possibly empty) bytes
// are still returned.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
    return bytes;
}

// Smooth runs and noise, so that the writer picks several row filters.
QImage sample(QImage::Format format, int width = 37, int height = 23)
{
    // Drawn in ARGB32 first and converted at the end, so every format starts from the same pixels.
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed seed keeps the noise, and with it the writer's filter choices, the same on every
    // run.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only every third row is noisy, so smooth and noisy rows alternate.
            const int noise = y % 3 == 0 ? int(random.bounded(256)) : 0;
            image.setPixel(x, y, qRgba((x * 7 + noise) & 0xFF, (y * 11) & 0xFF, (x * y + noise) & 0xFF, (x * 5 + y * 3) & 0xFF));
        }
    // A resolution that differs on the two axes, so the dots-per-metre comparison catches a
    // decoder that drops or swaps it.
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(2500);
    return image.convertToFormat(format);
}

QImage paletteSample()
{
    // Four palette entries: opaque, half transparent, fully transparent, and one given without
    // alpha. Indices cycle so each entry is used.
    QImage image(19, 11, QImage::Format_Indexed8);
    image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 128, 255, 128), qRgba(10, 20, 30, 0), qRgb(200, 200, 0)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y * 3) % 4));
    return image;
}

// Compares our decode with Qt's. The ASSERTs return only from this helper, and the test body
// carries on.
void expectSamePixels(const QImage& ours, const QImage& qts)
{
    ASSERT_FALSE(ours.isNull());
    ASSERT_FALSE(qts.isNull());
    ASSERT_EQ(ours.size(), qts.size());
    EXPECT_EQ(ours.dotsPerMeterX(), qts.dotsPerMeterX());
    EXPECT_EQ(ours.dotsPerMeterY(), qts.dotsPerMeterY());
    // Both sides are converted to ARGB32, so formats that differ but give the same pixels still
    // compare equal.
    const QImage left = ours.convertToFormat(QImage::Format_ARGB32), right = qts.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            ASSERT_EQ(left.pixel(x, y), right.pixel(x, y)) << "at " << x << "," << y;
}

// The image is built by a function, so each case makes its picture only when it runs.
struct WrittenCase {
    const char* name;
    std::function<QImage()> image;
};

class DecodesAsQt : public ::testing::TestWithParam<WrittenCase> { };

TEST_P(DecodesAsQt, WrittenByQt)
{
    // Qt writes the file and Qt's reader gives the reference pixels.
    const QByteArray png = pngOf(GetParam().image());
    expectSamePixels(decodePng(png), QImage::fromData(png));
}

// "OnePixel" covers the smallest image, and "Wide" covers rows of 3000 pixels.
INSTANTIATE_TEST_SUITE_P(ColourTypes, DecodesAsQt,
                         ::testing::Values(WrittenCase{"Colour", [] { return sample(QImage::Format_RGB32); }},
                                           WrittenCase{"ColourAndAlpha", [] { return sample(QImage::Format_ARGB32); }},
                                           WrittenCase{"Grey", [] { return sample(QImage::Format_Grayscale8); }},
                                           WrittenCase{"Palette", paletteSample},
                                           WrittenCase{"OnePixel", [] { return sample(QImage::Format_ARGB32, 1, 1); }},
                                           WrittenCase{"Wide", [] { return sample(QImage::Format_RGB32, 3000, 3); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// PNGs written by hand: chunks with their CRCs, rows filtered as asked.
std::uint32_t crcOf(const QByteArray& bytes)
{
    // Bitwise CRC-32 as PNG chunks use it: the register starts at all ones, is shifted right one
    // bit at a time, and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

void appendBigEndian(QByteArray& bytes, std::uint32_t value)
{
    // Most significant byte first, as PNG stores every integer.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(value >> shift & 0xFF);
}

// The length counts only the body, while the CRC covers the four type letters and the body.
QByteArray chunk(const char* type, const QByteArray& body)
{
    QByteArray bytes;
    appendBigEndian(bytes, std::uint32_t(body.size()));
    const QByteArray typed = QByteArray(type) + body;
    bytes += typed;
    appendBigEndian(bytes, crcOf(typed));
    return bytes;
}

// By default, a 5 by 5, 8-bit, colour, non-interlaced image.
struct HandMade {
    int width = 5;
    int height = 5;
    int colourType = 2; // colour
    int bitDepth = 8;
    int interlace = 0;
    // Placed between IHDR and IDAT.
    QByteArray extraChunk; // before the image data
    // Row y uses filter y % 5, cycling through the five PNG filters: none, sub, up, average and
    // Paeth.
    std::function<int(int row)> filterOf = [](int row) { return row % 5; };
    // Bytes chopped from the end of the compressed image data.
    int cutImageDataBy = 0;
};

int channelsOf(int colourType)
{
    // 6 is colour and alpha (4), 4 is grey and alpha (2), 2 is colour (3), and anything else, grey
    // or palette, has one channel.
    return colourType == 6 ? 4 : colourType == 4 ? 2 : colourType == 2 ? 3 : 1;
}

// The rows' samples (deterministic), each filtered forward with its filter.
QByteArray handMadePng(const HandMade& made)
{
    // Samples are always written one byte each here, so the filters' byte distance equals the
    // channel count.
    const int bytesPerPixel = channelsOf(made.colourType);
    const int stride = made.width * bytesPerPixel;
    std::vector<std::vector<int>> samples(std::size_t(made.height), std::vector<int>(std::size_t(stride)));
    for (int y = 0; y < made.height; ++y)
        for (int x = 0; x < stride; ++x)
            samples[std::size_t(y)][std::size_t(x)] = (x * 37 + y * 101 + x * y * 13) & 0xFF;
    QByteArray raw;
    for (int y = 0; y < made.height; ++y) {
        const int filter = made.filterOf(y);
        raw += static_cast<char>(filter);
        for (int x = 0; x < stride; ++x) {
            const int value = samples[std::size_t(y)][std::size_t(x)];
            // Neighbours are taken from the unfiltered samples and count as 0 outside the image,
            // as the filters require.
            const int left = x >= bytesPerPixel ? samples[std::size_t(y)][std::size_t(x - bytesPerPixel)] : 0;
            const int up = y > 0 ? samples[std::size_t(y - 1)][std::size_t(x)] : 0;
            const int upLeft = y > 0 && x >= bytesPerPixel ? samples[std::size_t(y - 1)][std::size_t(x - bytesPerPixel)] : 0;
            const int estimate = left + up - upLeft;
            const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
            // Paeth takes whichever neighbour is nearest to left + up - upLeft, with ties going to
            // left, then up, then upLeft.
            const int paeth = toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
            // Average rounds down: left 5 and up 8 predict 6.
            const std::array<int, 5> predicted{0, left, up, (left + up) / 2, paeth};
            // The filter byte is written as given, but any filter above 4 is predicted like Paeth.
            // That leaves the row well formed apart from its filter type.
            raw += static_cast<char>((value - predicted[std::size_t(std::min(filter, 4))]) & 0xFF);
        }
    }
    QByteArray header;
    appendBigEndian(header, std::uint32_t(made.width));
    appendBigEndian(header, std::uint32_t(made.height));
    header += static_cast<char>(made.bitDepth);
    header += static_cast<char>(made.colourType);
    // Compression method and filter method, both 0.
    header += QByteArray(2, '\0');
    header += static_cast<char>(made.interlace);
    // qCompress puts a four-byte length in front of its zlib stream. The stream alone is what IDAT
    // holds.
    QByteArray compressed = qCompress(raw).mid(4); // without Qt's length prefix
    // Cutting 6 bytes removes the stream's four-byte Adler-32 trailer and two bytes of compressed
    // data.
    compressed.chop(made.cutImageDataBy);
    // Signature, IHDR, the optional extra chunk, IDAT and an empty IEND.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + made.extraChunk + chunk("IDAT", compressed) + chunk("IEND", {});
}

TEST(DecodePng, UndoesEveryRowFilterAsQtDoes)
{
    // Grey, colour, grey with alpha, and colour with alpha. With 10 rows and y % 5, each filter is
    // used on two rows.
    for (const int colourType : {0, 2, 4, 6}) {
        HandMade made;
        made.colourType = colourType;
        made.width = 9;
        made.height = 10;
        const QByteArray png = handMadePng(made);
        SCOPED_TRACE("colour type " + std::to_string(colourType));
        expectSamePixels(decodePng(png), QImage::fromData(png));
    }
}

struct RefusedCase {
    const char* name;
    std::function<QByteArray()> data;
};

class LeavesToQt : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(LeavesToQt, GivesANullImage)
{
    // Each refused input must give a null image rather than a partial one.
    EXPECT_TRUE(decodePng(GetParam().data()).isNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavesToQt,
                         ::testing::Values(RefusedCase{"Interlaced",
                                                       [] {
                                                           HandMade made;
                                                           // Adam7 interlacing.
                                                           made.interlace = 1;
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"SixteenBit", [] { return pngOf(sample(QImage::Format_Grayscale16)); }},
                                           RefusedCase{"BelowEightBits",
                                                       [] {
                                                           HandMade made;
                                                           // Four-bit grey in the header, though the rows are
                                                           // still built with one byte per sample.
                                                           made.bitDepth = 4;
                                                           made.colourType = 0;
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"ColourKey",
                                                       [] {
                                                           HandMade made;
                                                           // For colour type 2, a tRNS chunk holds one 16-bit
                                                           // value per channel: 6 bytes naming a single
                                                           // transparent colour.
                                                           made.extraChunk = chunk("tRNS", QByteArray("\0\1\0\2\0\3", 6));
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"UnknownFilter",
                                                       [] {
                                                           HandMade made;
                                                           // Row 3 carries filter type 5, outside the defined 0
                                                           // to 4.
                                                           made.filterOf = [](int row) { return row == 3 ? 5 : 0; };
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"ImageDataCutShort",
                                                       [] {
                                                           HandMade made;
                                                           made.cutImageDataBy = 6;
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"FileCutInHalf",
                                                       [] {
                                                           const QByteArray png = pngOf(sample(QImage::Format_RGB32));
                                                           // Half the file loses IEND and part of the image
                                                           // data.
                                                           return png.left(png.size() / 2);
                                                       }},
                                           RefusedCase{"TwoPalettes",
                                                       [] {
                                                           HandMade made;
                                                           made.colourType = 3;
                                                           // 200 palette entries of three bytes each.
                                                           const QByteArray colours(3 * 200, '\x40');
                                                           made.extraChunk = chunk("PLTE", colours) + chunk("PLTE", colours);
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"PaletteWithoutColours",
                                                       [] {
                                                           HandMade made;
                                                           // Palette colour type with no PLTE chunk at all.
                                                           made.colourType = 3;
                                                           return handMadePng(made);
                                                       }},
                                           RefusedCase{"HugeDimensions",
                                                       [] {
                                                           HandMade made;
                                                           QByteArray png = handMadePng(made);
                                                           // Offset 16 is past the 8-byte signature and IHDR's
                                                           // length and type. These 8 bytes overwrite the width
                                                           // and height with large values.
                                                           png.replace(16, 8, QByteArray("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8));
                                                           return png;
                                                       }},
                                           RefusedCase{"NotAPng", [] { return QByteArray("GIF89a....."); }},
                                           RefusedCase{"Empty", [] { return QByteArray(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
