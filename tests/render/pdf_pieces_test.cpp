// The pieces our PDF paint engine writes with: content operators and
// numbers, ToUnicode maps and CID widths, the strips of a tall picture and
// a picture's samples.
#include "render/pdf/pdf_content.h"
#include "render/pdf/pdf_fonts.h"
#include "render/pdf/pdf_images.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

// One number case: the double handed to PdfContent::number and the exact text it must write,
// including the trailing space that separates it from the next operand.
struct NumberCase {
    double value;
    const char* written;
};

TEST(PdfContent, WritesNumbersShortAndRoundedToThousandths)
{
    // Values are rounded to three decimals, trailing zeros and a bare point are dropped, and
    // anything that rounds to zero is written as 0 with no sign: -0.0004 gives "0 ", 1.0006 gives
    // "1.001 ", 0.1 + 0.2 gives "0.3 " rather than its binary tail, and 1e9 is written in full
    // with no exponent.
    const NumberCase cases[] = {
        {0, "0 "},           {12.5, "12.5 "},      {-3, "-3 "},        {0.0004, "0 "},
        {-0.0004, "0 "},     {0.001, "0.001 "},    {1.0006, "1.001 "}, {-1234.5678, "-1234.568 "},
        {0.1 + 0.2, "0.3 "}, {1e9, "1000000000 "},
    };
    // A fresh PdfContent for each case, so its bytes hold only that one number.
    for (const NumberCase& c : cases)
        EXPECT_EQ(PdfContent().number(c.value).bytes(), c.written) << c.value;
}

TEST(PdfContent, ClosesOnlySubpathsThatComeBackToTheirStart)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 10);
    // QPainterPath adds a line back to the start here, so the expected bytes hold "0 0 l" before
    // the "h" close.
    path.closeSubpath(); // back to (0, 0): joined there
    path.moveTo(20, 20);
    path.cubicTo(30, 20, 40, 30, 40, 40); // open: capped at both ends
    EXPECT_EQ(PdfContent().path(path).bytes(), "0 0 m\n10 0 l\n10 10 l\n0 0 l\nh\n20 20 m\n30 20 40 30 40 40 c\n");

    // No closeSubpath call: the curve simply ends where it began, and the expectation is that this
    // alone earns an "h".
    QPainterPath curveBack(QPointF(0, 0));
    curveBack.cubicTo(5, 5, -5, 5, 0, 0);
    EXPECT_EQ(PdfContent().path(curveBack).bytes(), "0 0 m\n5 5 -5 5 0 0 c\nh\n");
}

TEST(PdfContent, WritesMatricesColoursAndGlyphCodes)
{
    // The six matrix entries are written in QTransform's m11 m12 m21 m22 dx dy order, followed by
    // the cm operator.
    EXPECT_EQ(PdfContent().transform(QTransform(0.06, 0, 0, -0.06, 0, 792)).bytes(), "0.06 0 0 -0.06 0 792 cm\n");
    // Channels are scaled from 0..255 to 0..1: 51 / 255 = 0.2.
    EXPECT_EQ(PdfContent().fillColour(QColor(255, 0, 51)).bytes(), "1 0 0.2 rg\n");
    // A CMYK colour is written as RGB: full black becomes "0 0 0", with RG for the stroke.
    EXPECT_EQ(PdfContent().strokeColour(QColor::fromCmykF(0, 0, 0, 1)).bytes(), "0 0 0 RG\n");
    // Glyph codes are four uppercase hex digits in angle brackets, padded with zeros.
    EXPECT_EQ(pdfGlyphCode(0x2A), "<002A>");
    EXPECT_EQ(pdfGlyphCode(0xFFFF), "<FFFF>");
}

TEST(ToUnicodeCMap, MapsEachCodeToItsTextInBlocksOfAHundred)
{
    // Code 4 has empty text and must be left out. Code 7's character lies above U+FFFF and is
    // written as two UTF-16 units. Code 0x41's three letters go into one destination string.
    // Entries come out in code order 3, 7, 0x41, so the block count is 3.
    std::map<unsigned, std::u16string> text{{3, u"a"}, {4, u""}, {0x41, u"ffi"}, {7, u"\U0001F600"}};
    const std::string twoBytes = toUnicodeCMap(text, 2);
    EXPECT_NE(twoBytes.find("<0000> <FFFF>\nendcodespacerange"), std::string::npos);
    EXPECT_NE(twoBytes.find("3 beginbfchar\n<0003> <0061>\n<0007> <D83DDE00>\n<0041> <006600660069>\nendbfchar"), std::string::npos)
        << twoBytes;
    EXPECT_EQ(twoBytes.find("<0004>"), std::string::npos) << "a glyph without text maps to nothing";

    // With one-byte codes the code space is <00> to <FF>, so code 0x100 does not fit and is
    // dropped, leaving a block of one.
    const std::string oneByte = toUnicodeCMap({{0xFE, u"x"}, {0x100, u"y"}}, 1);
    EXPECT_NE(oneByte.find("<00> <FF>\nendcodespacerange"), std::string::npos);
    EXPECT_NE(oneByte.find("1 beginbfchar\n<FE> <0078>\nendbfchar"), std::string::npos) << oneByte;

    std::map<unsigned, std::u16string> many;
    // 250 codes split into blocks of 100, 100 and 50, starting at codes 0, 0x64 (100) and 0xC8
    // (200).
    for (unsigned glyph = 0; glyph < 250; ++glyph)
        many.emplace(glyph, std::u16string(1, u'z'));
    const std::string blocks = toUnicodeCMap(many, 2);
    EXPECT_NE(blocks.find("100 beginbfchar\n<0000>"), std::string::npos);
    EXPECT_NE(blocks.find("100 beginbfchar\n<0064>"), std::string::npos);
    EXPECT_NE(blocks.find("50 beginbfchar\n<00C8>"), std::string::npos);
}

TEST(CidWidths, RunsOfConsecutiveGlyphs)
{
    // Each run of consecutive glyphs is written as its first glyph and a bracketed list of widths.
    // A gap starts a new run, and no glyphs give an empty string.
    EXPECT_EQ(cidWidths({}), "");
    EXPECT_EQ(cidWidths({{5, 500}}), "5 [500]");
    EXPECT_EQ(cidWidths({{1, 10}, {2, 20}, {3, 30}, {7, 70}, {8, 80}, {100, 0}}), "1 [10 20 30] 7 [70 80] 100 [0]");
}

TEST(ImageStrips, CutOnlyPicturesTallerThanAnImageMayBe)
{
    using Rows = std::vector<std::pair<int, int>>;
    // Strips are (first row, row count) pairs. No rows give no strips, and up to largestImageSide
    // rows stay as one strip.
    EXPECT_EQ(stripRows(0), Rows{});
    EXPECT_EQ(stripRows(1), (Rows{{0, 1}}));
    EXPECT_EQ(stripRows(largestImageSide), (Rows{{0, largestImageSide}}));
    // The expected halves make largestImageSide + 1 equal to 32768, split evenly into two strips
    // of 16384.
    EXPECT_EQ(stripRows(largestImageSide + 1), (Rows{{0, 16384}, {16384, 16384}}));
    // 70000 rows need three strips. 70000 / 3 = 23333 rows each, and the last strip takes the one
    // row left over.
    EXPECT_EQ(stripRows(70000), (Rows{{0, 23333}, {23333, 23333}, {46666, 23334}}));
}

TEST(ImageSamples, KeepEveryPixelAndAlphaOnlyWhereItCounts)
{
    QImage colour(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            colour.setPixel(x, y, qRgb(x * 100, y * 200, 7));
    // A colour picture gives three bytes per pixel, row by row. Pixel (1, 0) is red 100, green 0,
    // blue 7, giving the bytes 64 00 07.
    const ImageSamples rgb = samplesOf(colour);
    EXPECT_EQ(rgb.width, 3);
    EXPECT_EQ(rgb.height, 2);
    EXPECT_EQ(rgb.components, 3);
    EXPECT_EQ(rgb.colour, std::string("\x00\x00\x07\x64\x00\x07\xC8\x00\x07\x00\xC8\x07\x64\xC8\x07\xC8\xC8\x07", 18));
    EXPECT_TRUE(rgb.alpha.empty());

    QImage grey(2, 1, QImage::Format_ARGB32);
    grey.setPixel(0, 0, qRgba(10, 10, 10, 255));
    grey.setPixel(1, 0, qRgba(200, 200, 200, 255));
    const ImageSamples opaqueGrey = samplesOf(grey);
    // Every pixel has equal red, green and blue, so a single grey component is written per pixel.
    EXPECT_EQ(opaqueGrey.components, 1);
    EXPECT_EQ(opaqueGrey.colour, std::string("\x0A\xC8", 2));
    EXPECT_TRUE(opaqueGrey.alpha.empty()) << "an alpha channel with every pixel opaque needs no mask";

    grey.setPixel(1, 0, qRgba(200, 200, 200, 64));
    const ImageSamples translucent = samplesOf(grey);
    EXPECT_EQ(translucent.colour, std::string("\x0A\xC8", 2)) << "colours not premultiplied";
    // Alpha 64 is written as 0x40 beside the opaque pixel's 0xFF.
    EXPECT_EQ(translucent.alpha, std::string("\xFF\x40", 2));

    // A null image yields no colour samples.
    EXPECT_TRUE(samplesOf(QImage()).colour.empty());
}

} // namespace
} // namespace zentrope::render
