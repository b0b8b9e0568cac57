// A picture's pixels as Publisher shows them: each adjustment on its own,
// their order, and the transparency the picture already has.
#include "render/pictures/pixel_adjustments.h"

#include "metafile_builder.h"
#include "render/pictures/picture_decoder.h"
#include "render/pictures/wmf_constants.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zentrope::render {
namespace {

struct PixelCase {
    const char* name;
    PixelAdjustments adjustments;
    QRgb before;
    QRgb after;
};

class AdjustedPixel : public ::testing::TestWithParam<PixelCase> { };

TEST_P(AdjustedPixel, IsWhatPublisherShows)
{
    const PixelCase& test = GetParam();
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, test.before);
    image.setPixel(1, 0, qRgba(10, 20, 30, 0)); // already transparent: stays so
    const QImage adjusted = adjustedImage(image, test.adjustments);
    const QRgb pixel = adjusted.pixel(0, 0);
    EXPECT_LE(std::abs(qRed(pixel) - qRed(test.after)), 1) << std::hex << pixel;
    EXPECT_LE(std::abs(qGreen(pixel) - qGreen(test.after)), 1) << std::hex << pixel;
    EXPECT_LE(std::abs(qBlue(pixel) - qBlue(test.after)), 1) << std::hex << pixel;
    EXPECT_EQ(qAlpha(pixel), qAlpha(test.after));
    EXPECT_EQ(qAlpha(adjusted.pixel(1, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AdjustedPixel,
    ::testing::Values(
        PixelCase{"AsItIs", {}, qRgb(200, 100, 50), qRgb(200, 100, 50)},
        // Half the contrast pulls each channel halfway to mid-grey.
        PixelCase{"HalfContrast", {0.5, 0, std::nullopt, std::nullopt}, qRgb(255, 0, 128), qRgb(191, 64, 128)},
        // Contrast past 1 pushes channels out, up to black and white.
        PixelCase{"DoubleContrast", {2, 0, std::nullopt, std::nullopt}, qRgb(255, 64, 160), qRgb(255, 0, 192)},
        // Brightness above 0 moves each channel that far toward white, below 0 toward black.
        PixelCase{"HalfTowardWhite", {1, 0.5, std::nullopt, std::nullopt}, qRgb(208, 32, 32), qRgb(232, 144, 144)},
        PixelCase{"HalfTowardBlack", {1, -0.5, std::nullopt, std::nullopt}, qRgb(200, 100, 50), qRgb(100, 50, 25)},
        // Contrast comes before brightness.
        PixelCase{"ContrastThenBrightness", {0.6, 0.2, std::nullopt, std::nullopt}, qRgb(0, 0, 0), qRgb(92, 92, 92)},
        // A picture of one colour (the transparent pixel beside it does not
        // count) becomes the recolour, whatever its own lightness; a white
        // one stays white.
        PixelCase{"RecolouredBlack", {1, 0, QColor(255, 192, 0), std::nullopt}, qRgb(0, 0, 0), qRgb(255, 192, 0)},
        PixelCase{"RecolouredGrey", {1, 0, QColor(0, 128, 0), std::nullopt}, qRgb(128, 128, 128), qRgb(0, 128, 0)},
        PixelCase{"RecolouredBlue", {1.667, -0.4, QColor(91, 155, 213), std::nullopt}, qRgb(0, 112, 192), qRgb(91, 155, 213)},
        PixelCase{"RecolouredWhite", {1, 0, QColor(255, 192, 0), std::nullopt}, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        // A recoloured pixel keeps its own transparency.
        PixelCase{"RecolouredHalfTransparent", {1, 0, QColor(0, 0, 255), std::nullopt}, qRgba(0, 0, 0, 128), qRgba(0, 0, 255, 128)},
        // Only the transparent colour itself is left out, before anything else changes it.
        PixelCase{"TransparentColour", {0.5, 0.5, std::nullopt, QColor(255, 255, 255)}, qRgb(255, 255, 255), qRgba(0, 0, 0, 0)},
        PixelCase{"NearTheTransparentColour", {1, 0, std::nullopt, QColor(255, 255, 255)}, qRgb(255, 255, 254), qRgb(255, 255, 254)}),
    [](const auto& info) { return std::string(info.param.name); });

// A recolour's tints run by lightness from the picture's darkest pixel (the
// colour itself) to white.
TEST(RecolouredPicture, TintsRunFromTheDarkestPixelToWhite)
{
    const QColor green(0, 128, 0);
    const QRgb pixels[] = {qRgb(128, 128, 128), qRgb(191, 191, 191), qRgb(255, 255, 255)};
    QImage image(3, 1, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x)
        image.setPixel(x, 0, pixels[x]);
    const QImage adjusted = adjustedImage(image, {1, 0, green, std::nullopt});
    // Grey is the darkest: green itself; 191 lies halfway to white.
    const QRgb expected[] = {qRgb(0, 128, 0), qRgb(127, 191, 127), qRgb(255, 255, 255)};
    for (int x = 0; x < 3; ++x) {
        const QRgb pixel = adjusted.pixel(x, 0);
        EXPECT_LE(std::abs(qRed(pixel) - qRed(expected[x])), 1) << x;
        EXPECT_LE(std::abs(qGreen(pixel) - qGreen(expected[x])), 1) << x;
        EXPECT_LE(std::abs(qBlue(pixel) - qBlue(expected[x])), 1) << x;
    }
}

// A recoloured metafile (ict4d-newsletter's snowflake is one) is drawn as a
// picture of its own pixels: its red half takes the recolour, and its blank
// half shows what lies under it.
TEST(RecolouredPicture, MetafileIsRecolouredAndItsBlankPartShowsThrough)
{
    const QByteArray metafile = MetafileBuilder()
                                    .window(0, 0, 1000, 1000)
                                    .solidBrush(255, 0, 0)
                                    .select(0)
                                    .nullPen()
                                    .select(1)
                                    .record(wmf::META_RECTANGLE, {1000, 500, 0, 0})
                                    .build();
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(QColor(0, 0, 128));
    QPainter painter(&page);
    EXPECT_TRUE(drawPicture(painter, metafile, "image/wmf", QRectF(0, 0, 100, 100), nullptr, {1, 0, QColor(250, 245, 245), std::nullopt}));
    painter.end();
    EXPECT_EQ(page.pixelColor(25, 50), QColor(250, 245, 245));
    EXPECT_EQ(page.pixelColor(75, 50), QColor(0, 0, 128));
}

} // namespace
} // namespace zentrope::render
