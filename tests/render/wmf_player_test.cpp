// The WMF player: small metafiles built here are played into an image, and
// the pixels show whether shapes landed where the window maps them, with
// their brushes, pens and fill rules.
#include "render/picture_decoder.h"
#include "render/wmf_player.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <vector>

namespace zentrope::render {
namespace {

// Builds a metafile record by record, in 16-bit words.
class MetafileBuilder {
public:
    MetafileBuilder& record(quint16 function, std::vector<qint16> parameters)
    {
        const quint32 size = 3 + static_cast<quint32>(parameters.size());
        m_records.push_back(static_cast<qint16>(size & 0xFFFF));
        m_records.push_back(static_cast<qint16>(size >> 16));
        m_records.push_back(static_cast<qint16>(function));
        m_records.insert(m_records.end(), parameters.begin(), parameters.end());
        return *this;
    }
    MetafileBuilder& window(qint16 x, qint16 y, qint16 width, qint16 height)
    {
        return record(0x020B, {y, x}).record(0x020C, {height, width});
    }
    MetafileBuilder& solidBrush(quint8 red, quint8 green, quint8 blue)
    {
        return record(0x02FC, {0, static_cast<qint16>(red | (green << 8)), blue, 0});
    }
    MetafileBuilder& nullPen() { return record(0x02FA, {5, 0, 0, 0, 0}); }
    MetafileBuilder& select(qint16 index) { return record(0x012D, {index}); }

    QByteArray build()
    {
        record(0x0000, {});
        std::vector<qint16> words = {1, 9, 0x0300, 0, 0, 2, 0, 0, 0};
        const quint32 total = static_cast<quint32>(words.size() + m_records.size());
        words[3] = static_cast<qint16>(total & 0xFFFF);
        words[4] = static_cast<qint16>(total >> 16);
        words.insert(words.end(), m_records.begin(), m_records.end());
        QByteArray bytes(static_cast<qsizetype>(words.size() * 2), '\0');
        for (std::size_t index = 0; index < words.size(); ++index)
            qToLittleEndian<qint16>(words[index], bytes.data() + index * 2);
        return bytes;
    }

private:
    std::vector<qint16> m_records;
};

QImage played(const QByteArray& metafile)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(drawPicture(painter, metafile, "image/wmf", QRectF(0, 0, 100, 100)));
    return image;
}

struct PixelExpectation {
    int x;
    int y;
    QRgb color;
};

struct MetafileCase {
    const char* name;
    QByteArray metafile;
    std::vector<PixelExpectation> pixels;
};

const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);

std::vector<MetafileCase> metafileCases()
{
    return {
        // A rectangle over the left half of a 1000-unit window: the window,
        // not the record values, decides where it lands.
        {"RectangleMappedByWindow",
         MetafileBuilder().window(0, 0, 1000, 1000).solidBrush(255, 0, 0).select(0).nullPen().select(1)
             .record(0x041B, {1000, 500, 0, 0}).build(),
         {{25, 50, red}, {75, 50, white}}},
        // The window origin shifts the drawing: the same rectangle drawn at
        // 500..1000 in a window starting at 500 fills the left half.
        {"WindowOriginShifts",
         MetafileBuilder().window(500, 0, 1000, 1000).solidBrush(0, 0, 255).select(0).nullPen().select(1)
             .record(0x041B, {1000, 1000, 0, 500}).build(),
         {{25, 50, blue}, {75, 50, white}}},
        // Two nested squares in one poly-polygon under alternate filling
        // leave a hole in the middle.
        {"PolyPolygonHole",
         MetafileBuilder().window(0, 0, 100, 100).solidBrush(255, 0, 0).select(0).nullPen().select(1)
             .record(0x0538, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70}).build(),
         {{20, 50, red}, {50, 50, white}, {5, 5, white}}},
        // Deleting an object frees its slot for the next one: the second
        // brush takes index 0 and is the one selected.
        {"DeletedSlotIsReused",
         MetafileBuilder().window(0, 0, 100, 100).solidBrush(255, 0, 0).record(0x01F0, {0}).solidBrush(0, 0, 255)
             .select(0).nullPen().select(1).record(0x0418, {90, 90, 10, 10}).build(),
         {{50, 50, blue}, {3, 3, white}}},
        // A flipped window (negative height) turns the drawing upside down.
        {"FlippedWindow",
         MetafileBuilder().window(0, 100, 100, -100).solidBrush(255, 0, 0).select(0).nullPen().select(1)
             .record(0x041B, {50, 100, 0, 0}).build(),
         {{50, 75, red}, {50, 25, white}}},
    };
}

class PlaysMetafile : public ::testing::TestWithParam<MetafileCase> {};

TEST_P(PlaysMetafile, PixelsShowTheShapes)
{
    const QImage image = played(GetParam().metafile);
    for (const PixelExpectation& pixel : GetParam().pixels)
        EXPECT_EQ(image.pixel(pixel.x, pixel.y) & 0xFFFFFF, pixel.color & 0xFFFFFF) << "at " << pixel.x << "," << pixel.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaysMetafile, ::testing::ValuesIn(metafileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WmfPlayer, PlaceableHeaderGivesTheBoundsWhenNoWindowIsSet)
{
    QByteArray plain = MetafileBuilder().solidBrush(255, 0, 0).select(0).nullPen().select(1).record(0x041B, {200, 100, 0, 0}).build();
    QByteArray placeable(22, '\0');
    qToLittleEndian<quint32>(0x9AC6CDD7, placeable.data());
    qToLittleEndian<qint16>(200, placeable.data() + 10);
    qToLittleEndian<qint16>(200, placeable.data() + 12);
    qToLittleEndian<quint16>(1440, placeable.data() + 14);
    const QImage image = played(placeable + plain);
    EXPECT_EQ(image.pixel(25, 50) & 0xFFFFFF, red & 0xFFFFFF);
    EXPECT_EQ(image.pixel(75, 50) & 0xFFFFFF, white & 0xFFFFFF);
}

TEST(WmfPlayer, RejectsDataThatIsNoMetafile)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_FALSE(playWmf(painter, QByteArray("not a metafile at all, just words"), QRectF(0, 0, 10, 10)));
    EXPECT_FALSE(drawPicture(painter, QByteArray("PICT? no"), "image/pict", QRectF(0, 0, 10, 10)));
}

TEST(WmfPlayer, DamagedRecordSizesEndPlayingWithoutReadingPastTheData)
{
    QByteArray metafile = MetafileBuilder().window(0, 0, 100, 100).solidBrush(255, 0, 0).select(0).build();
    // A polygon claiming a million points in a record that ends at once.
    QByteArray damaged(8, '\0');
    qToLittleEndian<quint32>(0x7FFFFFFF, damaged.data());
    qToLittleEndian<quint16>(0x0324, damaged.data() + 4);
    qToLittleEndian<qint16>(30000, damaged.data() + 6);
    metafile.chop(6);
    const QImage image = played(metafile + damaged);
    EXPECT_EQ(image.pixel(50, 50) & 0xFFFFFF, white & 0xFFFFFF);
}

TEST(ImageFromDib, ReadsABareBitmapBottomUp)
{
    // BITMAPINFOHEADER for 2x2, 24 bits; rows bottom-up, each padded to 4 bytes.
    QByteArray dib(40, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<qint32>(2, dib.data() + 4);
    qToLittleEndian<qint32>(2, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(24, dib.data() + 14);
    const char bottomRow[] = {'\x00', '\x00', '\xFF', '\xFF', '\x00', '\x00', 0, 0}; // red, blue (BGR)
    const char topRow[] = {'\xFF', '\xFF', '\xFF', '\x00', '\x00', '\x00', 0, 0};   // white, black
    dib.append(bottomRow, 8).append(topRow, 8);
    const QImage image = imageFromDib(dib);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, red & 0xFFFFFF);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, blue & 0xFFFFFF);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, white & 0xFFFFFF);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0u);
}

} // namespace
} // namespace zentrope::render
