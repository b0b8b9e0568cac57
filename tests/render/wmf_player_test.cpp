// The WMF player: small metafiles built here are played into an image, and
// the pixels show whether shapes landed where the window maps them, with
// their brushes, pens and fill rules.
#include "render/pictures/dib.h"
#include "render/pictures/picture_decoder.h"
#include "render/pictures/wmf_constants.h"
#include "render/pictures/wmf_player.h"
#include "tests/render/metafile_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <vector>

namespace zentrope::render {
namespace {

QImage played(const QByteArray& metafile)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(drawPicture(painter, metafile, "image/wmf", QRectF(0, 0, 100, 100)));
    return image;
}

using namespace wmf;

struct PixelExpectation {
    int x;
    int y;
    QRgb color;
};

// An area that holds ink (any pixel that is not white) or holds none.
struct InkExpectation {
    QRect area;
    bool inked;
};

struct MetafileCase {
    const char* name;
    QByteArray metafile;
    std::vector<PixelExpectation> pixels;
    std::vector<InkExpectation> ink = {};
};

// Cases print as their names in test output, not as dumps of their bytes.
void PrintTo(const MetafileCase& c, std::ostream* stream)
{
    *stream << c.name;
}

const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);

std::vector<qint16> wordsOf(const QByteArray& bytes)
{
    std::vector<qint16> words;
    for (qsizetype index = 0; index < bytes.size(); index += 2)
        words.push_back(static_cast<qint16>(static_cast<quint8>(bytes[index])
                                            | (index + 1 < bytes.size() ? static_cast<quint8>(bytes[index + 1]) << 8 : 0)));
    return words;
}

std::vector<qint16> operator+(std::vector<qint16> words, const std::vector<qint16>& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// A 24-bit DIB from rows given top to bottom (stored bottom-up).
QByteArray dibOf(const std::vector<std::vector<QRgb>>& rows)
{
    const int width = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
    QByteArray dib(40, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<qint32>(width, dib.data() + 4);
    qToLittleEndian<qint32>(height, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(24, dib.data() + 14);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        QByteArray line;
        for (QRgb pixel : *row)
            line.append(static_cast<char>(qBlue(pixel))).append(static_cast<char>(qGreen(pixel))).append(static_cast<char>(qRed(pixel)));
        while (line.size() % 4)
            line.append('\0');
        dib.append(line);
    }
    return dib;
}

// The records the cases are written with, on a 100-unit window that maps
// one unit to one pixel.
struct Records : MetafileBuilder {
    Records() { window(0, 0, 100, 100); }
    Records& brush(QRgb color)
    {
        solidBrush(qRed(color), qGreen(color), qBlue(color));
        return *this;
    }
    Records& pen(qint16 width, QRgb color)
    {
        record(META_CREATEPENINDIRECT,
               {PS_SOLID, width, 0, static_cast<qint16>(qRed(color) | qGreen(color) << 8), static_cast<qint16>(qBlue(color))});
        return *this;
    }
    Records& noPen()
    {
        nullPen();
        return *this;
    }
    Records& selectObject(qint16 index)
    {
        select(index);
        return *this;
    }
    Records& call(quint16 function, std::vector<qint16> parameters)
    {
        record(function, std::move(parameters));
        return *this;
    }
    // A rectangle filled with `color` and no border: objects 0 and 1 of a
    // fresh table, deleted again afterwards.
    Records& filled(QRect area, QRgb color)
    {
        brush(color).noPen().selectObject(0).selectObject(1);
        call(META_RECTANGLE,
             {static_cast<qint16>(area.bottom() + 1), static_cast<qint16>(area.right() + 1), static_cast<qint16>(area.top()),
              static_cast<qint16>(area.left())});
        return call(META_DELETEOBJECT, {0}).call(META_DELETEOBJECT, {1});
    }
    // Liberation Sans with an em of `height` units, as object 0.
    Records& font(qint16 height)
    {
        const std::vector<qint16> head = {static_cast<qint16>(-height), 0, 0, 0, 400, 0, 0, 0, 0};
        return call(META_CREATEFONTINDIRECT, head + wordsOf(QByteArray("Liberation Sans", 16)));
    }
    Records& textAlign(quint16 align) { return call(META_SETTEXTALIGN, {static_cast<qint16>(align)}); }
    Records& textOut(qint16 x, qint16 y, const QByteArray& text)
    {
        return call(META_TEXTOUT, std::vector<qint16>{static_cast<qint16>(text.size())} + wordsOf(text) + std::vector<qint16>{y, x});
    }
    Records& stretchDib(QRect destination, QRect source, quint32 rasterOperation, const QByteArray& dib)
    {
        const auto w = [](int value) { return static_cast<qint16>(value); };
        return call(META_STRETCHDIB,
                    std::vector<qint16>{w(rasterOperation & 0xFFFF), w(rasterOperation >> 16), 0, w(source.height()), w(source.width()),
                                        w(source.y()), w(source.x()), w(destination.height()), w(destination.width()), w(destination.y()),
                                        w(destination.x())}
                        + wordsOf(dib));
    }
};

const QRect leftHalf(0, 0, 50, 100), rightHalf(50, 0, 50, 100), whole(0, 0, 100, 100);

// "HH" in a 40-unit em at (50, 50) under the given alignment.
QByteArray alignedText(quint16 align)
{
    return Records().font(40).selectObject(0).textAlign(align).textOut(50, 50, "HH").build();
}

// Each case is named after the records it plays; the expected pixels are
// what GDI's rules give, worked out by hand.
std::vector<MetafileCase> metafileCases()
{
    const QByteArray twoColumns = dibOf({{white, red}});
    return {
        // SetWindowExt: a rectangle over the left half of a 1000-unit window
        // lands on the left half, whatever the record's numbers.
        {"SetWindowExtScales",
         MetafileBuilder()
             .window(0, 0, 1000, 1000)
             .solidBrush(255, 0, 0)
             .select(0)
             .nullPen()
             .select(1)
             .record(META_RECTANGLE, {1000, 500, 0, 0})
             .build(),
         {{25, 50, red}, {75, 50, white}}},
        // SetWindowOrg: the same rectangle drawn at 500..1000 in a window
        // starting at 500 fills the left half.
        {"SetWindowOrgShifts",
         MetafileBuilder()
             .window(500, 0, 1000, 1000)
             .solidBrush(0, 0, 255)
             .select(0)
             .nullPen()
             .select(1)
             .record(META_RECTANGLE, {1000, 1000, 0, 500})
             .build(),
         {{25, 50, blue}, {75, 50, white}}},
        // SetWindowExt with a negative height turns the drawing upside down.
        {"SetWindowExtFlipped",
         MetafileBuilder()
             .window(0, 100, 100, -100)
             .solidBrush(255, 0, 0)
             .select(0)
             .nullPen()
             .select(1)
             .record(META_RECTANGLE, {50, 100, 0, 0})
             .build(),
         {{50, 75, red}, {50, 25, white}}},
        // PolyPolygon: two nested squares under alternate filling leave a
        // hole in the middle.
        {"PolyPolygonAlternateLeavesAHole",
         MetafileBuilder()
             .window(0, 0, 100, 100)
             .solidBrush(255, 0, 0)
             .select(0)
             .nullPen()
             .select(1)
             .record(META_POLYPOLYGON, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70})
             .build(),
         {{20, 50, red}, {50, 50, white}, {5, 5, white}}},
        // DeleteObject frees its slot for the next object: the second brush
        // takes index 0, and selecting index 0 selects it.
        {"DeleteObjectFreesTheSlot",
         MetafileBuilder()
             .window(0, 0, 100, 100)
             .solidBrush(255, 0, 0)
             .record(META_DELETEOBJECT, {0})
             .solidBrush(0, 0, 255)
             .select(0)
             .record(META_ELLIPSE, {90, 90, 10, 10})
             .build(),
         {{50, 50, blue}, {3, 3, white}}},
        // SelectObject of a deleted object selects nothing: the red brush
        // chosen before stays.
        {"SelectObjectOfADeletedObjectKeepsTheCurrent",
         Records()
             .brush(red)
             .brush(blue)
             .noPen()
             .selectObject(0)
             .selectObject(2)
             .call(META_DELETEOBJECT, {1})
             .selectObject(1)
             .call(META_RECTANGLE, {100, 100, 0, 0})
             .build(),
         {{50, 50, red}}},
        // SelectObject picks pens and brushes alike: a thick blue pen
        // around a red rectangle.
        {"SelectObjectPenAndBrush",
         Records().brush(red).pen(10, blue).selectObject(0).selectObject(1).call(META_RECTANGLE, {80, 80, 20, 20}).build(),
         {{50, 50, red}, {20, 50, blue}, {5, 5, white}}},
        // SaveDC, then a blue brush and a shifted window, then RestoreDC(-1):
        // the rectangle is drawn with the red brush in the saved window.
        {"RestoreDcBringsBackTheSavedState",
         Records()
             .brush(red)
             .brush(blue)
             .noPen()
             .selectObject(0)
             .selectObject(2)
             .call(META_SAVEDC, {})
             .selectObject(1)
             .call(META_SETWINDOWORG, {0, 50})
             .call(META_RESTOREDC, {-1})
             .call(META_RECTANGLE, {100, 50, 0, 0})
             .build(),
         {{25, 50, red}, {75, 50, white}}},
        // RestoreDC without a matching SaveDC changes nothing, the window
        // (200 units here) included.
        {"RestoreDcWithoutSaveDcChangesNothing",
         MetafileBuilder()
             .window(0, 0, 200, 200)
             .solidBrush(255, 0, 0)
             .select(0)
             .nullPen()
             .select(1)
             .record(META_RESTOREDC, {-1})
             .record(META_RECTANGLE, {200, 100, 0, 0})
             .build(),
         {{25, 50, red}, {75, 50, white}}},
        // Arc from the right-hand point counter-clockwise to the top one:
        // the upper-right quarter of the circle, stroked, nothing filled.
        {"ArcStrokesCounterClockwise",
         Records().brush(red).pen(6, blue).selectObject(0).selectObject(1).call(META_ARC, {10, 50, 50, 90, 90, 90, 10, 10}).build(),
         {{78, 22, blue}, {22, 78, white}, {22, 22, white}, {60, 40, white}}},
        // Pie over the same quarter: the wedge down to the centre is filled.
        {"PieFillsTheWedge",
         Records().brush(red).noPen().selectObject(0).selectObject(1).call(META_PIE, {10, 50, 50, 90, 90, 90, 10, 10}).build(),
         {{65, 35, red}, {75, 25, red}, {35, 35, white}, {35, 65, white}, {65, 65, white}}},
        // Chord over the same quarter: only the part beyond the chord from
        // (90, 50) to (50, 10) is filled.
        {"ChordFillsBeyondTheChord",
         Records().brush(red).noPen().selectObject(0).selectObject(1).call(META_CHORD, {10, 50, 50, 90, 90, 90, 10, 10}).build(),
         {{78, 25, red}, {60, 40, white}, {35, 65, white}}},
        // TextOut, and the reference point is the text's top left by default
        // (TA_LEFT | TA_TOP).
        {"TextOutLeftTop",
         alignedText(TA_LEFT | TA_TOP),
         {},
         {{QRect(52, 52, 48, 30), true}, {QRect(0, 0, 48, 100), false}, {QRect(0, 0, 100, 48), false}}},
        // TA_CENTER: the text stretches to both sides of the point.
        {"TextOutCentered",
         alignedText(TA_CENTER | TA_TOP),
         {},
         {{QRect(25, 52, 20, 30), true}, {QRect(55, 52, 20, 30), true}, {QRect(0, 0, 100, 48), false}}},
        // TA_RIGHT: the text ends at the point.
        {"TextOutRightAligned", alignedText(TA_RIGHT | TA_TOP), {}, {{QRect(0, 52, 48, 30), true}, {QRect(52, 0, 48, 100), false}}},
        // TA_BASELINE: "HH" stands on the point, ink down to the row above it.
        {"TextOutOnTheBaseline",
         alignedText(TA_LEFT | TA_BASELINE),
         {},
         {{QRect(52, 20, 48, 30), true}, {QRect(52, 46, 48, 4), true}, {QRect(0, 52, 100, 48), false}}},
        // TA_BOTTOM: the descent lies below the baseline, so "HH" ends some
        // rows above the point.
        {"TextOutOnTheBottom", alignedText(TA_LEFT | TA_BOTTOM), {}, {{QRect(52, 15, 48, 25), true}, {QRect(0, 45, 100, 55), false}}},
        // ExtTextOut with ETO_OPAQUE in opaque background mode fills its
        // rectangle with the background colour, then writes the text
        // centred on the point.
        {"ExtTextOutOpaqueRectangleAndCentredText",
         Records()
             .font(40)
             .selectObject(0)
             .textAlign(TA_CENTER | TA_TOP)
             .call(META_SETBKMODE, {OPAQUE})
             .call(META_SETBKCOLOR, {0, 0xFF})
             .call(META_EXTTEXTOUT, std::vector<qint16>{80, 50, 2, ETO_OPAQUE, 5, 5, 45, 45} + wordsOf("HH"))
             .build(),
         {{10, 10, blue}, {40, 40, blue}, {60, 20, white}},
         {{QRect(25, 82, 20, 18), true}, {QRect(55, 82, 20, 18), true}}},
        // StretchDIB with SRCCOPY stretches the bitmap over the destination,
        // rows stored bottom-up coming out top-down.
        {"StretchDibCopiesAndStretches",
         Records().stretchDib(whole, QRect(0, 0, 2, 2), SRCCOPY, dibOf({{red, blue}, {white, black}})).build(),
         {{25, 25, red}, {75, 25, blue}, {25, 75, white}, {75, 75, black}}},
        // SRCAND: white leaves the page as it was, black darkens it.
        {"StretchDibSrcAnd",
         Records().filled(whole, blue).stretchDib(whole, QRect(0, 0, 2, 1), SRCAND, dibOf({{white, black}})).build(),
         {{25, 50, blue}, {75, 50, black}}},
        // SRCPAINT after the mask: black leaves the page, red on the black
        // the mask left comes out red.
        {"StretchDibSrcPaint",
         Records()
             .filled(leftHalf, blue)
             .filled(rightHalf, black)
             .stretchDib(whole, QRect(0, 0, 2, 1), SRCPAINT, dibOf({{black, red}}))
             .build(),
         {{25, 50, blue}, {75, 50, red}}},
        // SRCINVERT: black leaves the page, red on black comes out red.
        {"StretchDibSrcInvert",
         Records()
             .filled(leftHalf, blue)
             .filled(rightHalf, black)
             .stretchDib(whole, QRect(0, 0, 2, 1), SRCINVERT, dibOf({{black, red}}))
             .build(),
         {{25, 50, blue}, {75, 50, red}}},
        // SRCCOPY draws every pixel, white included.
        {"StretchDibSrcCopyCoversThePage",
         Records().filled(whole, blue).stretchDib(whole, QRect(0, 0, 2, 1), SRCCOPY, twoColumns).build(),
         {{25, 50, white}, {75, 50, red}}},
    };
}

bool hasInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (white & 0xFFFFFF))
                return true;
    return false;
}

class PlaysMetafile : public ::testing::TestWithParam<MetafileCase> { };

TEST_P(PlaysMetafile, PixelsFollowGdi)
{
    const QImage image = played(GetParam().metafile);
    for (const PixelExpectation& pixel : GetParam().pixels)
        EXPECT_EQ(image.pixel(pixel.x, pixel.y) & 0xFFFFFF, pixel.color & 0xFFFFFF) << "at " << pixel.x << "," << pixel.y;
    for (const InkExpectation& ink : GetParam().ink)
        EXPECT_EQ(hasInk(image, ink.area), ink.inked)
            << "in " << ink.area.x() << "," << ink.area.y() << " " << ink.area.width() << "x" << ink.area.height();
}

INSTANTIATE_TEST_SUITE_P(Wmf, PlaysMetafile, ::testing::ValuesIn(metafileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WmfPlayer, PlaceableHeaderGivesTheBoundsWhenNoWindowIsSet)
{
    QByteArray plain
        = MetafileBuilder().solidBrush(255, 0, 0).select(0).nullPen().select(1).record(META_RECTANGLE, {200, 100, 0, 0}).build();
    QByteArray placeable(22, '\0');
    qToLittleEndian<quint32>(PLACEABLE_KEY, placeable.data());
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
    qToLittleEndian<quint16>(META_POLYGON, damaged.data() + 4);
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
    const char topRow[] = {'\xFF', '\xFF', '\xFF', '\x00', '\x00', '\x00', 0, 0};    // white, black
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
