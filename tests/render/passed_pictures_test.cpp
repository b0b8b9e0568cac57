// JPEG pictures go into our PDFs as they are: which JPEGs a PDF can hold
// unchanged, and a page painted with a JPEG, a PNG and the JPEG again holds
// the JPEG's own bytes once, at the places it was drawn. Pictures that
// cannot be decoded are left out of a PDF that stays whole, and named.
#include "render/pictures/jpeg_layout.h"
#include "render/pdf/passed_pictures.h"
#include "render/pdf/pdf_document.h"
#include "render/pdf/pdf_printer.h"
#include "render/pictures/picture_decoder.h"
#include "tests/render/test_support.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

namespace zentrope::render {
namespace {

using testing::runCommand;
using testing::writeFile;

// Encodes the image with Qt's writer for the named format and returns the bytes. A write that
// fails is marked as a failure where it happens, and the bytes then come back empty.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Only the QtProgressive case asks for a progressive scan; every other picture is written in a
    // single scan.
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    // Every pixel gets the one colour, so a decoded copy can be checked by sampling any point
    // inside it.
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

std::string text(const QByteArray& bytes)
{
    // toStdString copies the whole byte array, zero bytes included, so the JPEG data reaches
    // std::string parsers intact.
    return bytes.toStdString();
}

// A JPEG's start, an application segment, then a frame header with the
// given marker, precision and components for a picture of the given size.
std::string jpegStart(unsigned char frame, unsigned char precision, unsigned char components, int width = 32, int height = 16)
{
    // The count of 8 is needed because these bytes contain zero bytes, and a constructor given
    // only the char pointer would stop at the first of them.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\xAB\xCD", 8);
    jpeg += "\xFF\xFF"; // a fill byte before the marker
    jpeg += static_cast<char>(frame);
    // The header's length counts its own two bytes, the precision byte, two bytes each for height
    // and width, and the component count. That makes 8, plus three bytes per component: for 3
    // components it is 17.
    const int length = 8 + 3 * components;
    jpeg += static_cast<char>(length >> 8);
    jpeg += static_cast<char>(length & 0xFF);
    jpeg += static_cast<char>(precision);
    // Height is written before width, each as a high byte then a low byte. For 65500 that gives
    // 0xFF then 0xDC.
    for (const int side : {height, width}) {
        jpeg += static_cast<char>(side >> 8);
        jpeg += static_cast<char>(side & 0xFF);
    }
    jpeg += static_cast<char>(components);
    // Each component takes its number from 1 upward, then two fixed bytes. That is the three bytes
    // per component in the length above.
    for (int component = 1; component <= components; ++component)
        jpeg += std::string{static_cast<char>(component), '\x11', '\x00'};
    return jpeg;
}

// A quantization table of 8-bit entries.
std::string quantizationTable()
{
    // The explicit length of 5 keeps the zero bytes in the marker. 64 entries of 1 follow.
    return std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
}

// A DC Huffman table with the given counts of codes of 1 to 16 bits, and
// values for as many codes (or the number of values given).
std::string huffmanTable(std::vector<int> counts, int values = -1)
{
    // Missing counts become zero, so {1} means one code of one bit and none longer.
    counts.resize(16, 0);
    int total = 0;
    for (const int count : counts)
        total += count;
    // By default there is one value per code. Passing fewer makes the table claim codes it has no
    // values for, as in HuffmanTableCutShort, where four 2-bit codes have only two values.
    values = values < 0 ? total : values;
    // The length counts its own two bytes, the class byte, the 16 counts and the values: {1} gives
    // 2 + 1 + 16 + 1 = 20.
    const int length = 2 + 1 + 16 + values;
    std::string table{'\xFF', '\xC4', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), '\x00'};
    for (const int count : counts)
        table += static_cast<char>(count);
    return table + std::string(static_cast<std::size_t>(values), '\x00');
}

// A scan of the first component, its coded data (with a stuffed marker
// byte), and the picture's end.
std::string scanAndEnd()
{
    // Lengths are given because the scan header holds zero bytes. The last two bytes close the
    // picture, which is why CutInItsScan drops them.
    return std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string("\x12\x34\xFF\x00\x56", 5) + "\xFF\xD9";
}

// The three kinds of hand-made picture differ only in frame marker, precision and component count;
// the tables and the scan are the same for all.
std::string handMadeJpeg(unsigned char frame, unsigned char precision, unsigned char components)
{
    return jpegStart(frame, precision, components) + quantizationTable() + huffmanTable({1}) + scanAndEnd();
}

struct LayoutCase {
    const char* name;
    std::string data;
    // std::nullopt means passableJpegLayout must refuse the data.
    std::optional<JpegLayout> expected;
};

std::vector<LayoutCase> layoutCases()
{
    const std::string baseline = handMadeJpeg(0xC0, 8, 3);
    const std::string start = jpegStart(0xC0, 8, 3);
    // One real Qt JPEG serves twice: whole, and cut in half.
    const std::string qt = text(encoded(filled(40, 20, Qt::red), "JPEG"));
    // In TwoFrames the second copy skips the first two bytes, so the data has one start followed
    // by two application segments and two frame headers. LargestSides at 65500 must pass where
    // ClaimsHugeSides at 65535 must not.
    return {
        {"QtColour", qt, JpegLayout{40, 20, 3}},
        {"QtGrey", text(encoded(filled(7, 9, Qt::gray, QImage::Format_Grayscale8), "JPEG")), JpegLayout{7, 9, 1}},
        {"QtProgressive", text(encoded(filled(33, 5, Qt::blue), "JPEG", true)), JpegLayout{33, 5, 3}},
        {"HandMadeBaseline", baseline, JpegLayout{32, 16, 3}},
        {"HandMadeExtendedGrey", handMadeJpeg(0xC1, 8, 1), JpegLayout{32, 16, 1}},
        {"LargestSides", jpegStart(0xC0, 8, 3, 65500, 65500) + quantizationTable() + huffmanTable({1}) + scanAndEnd(),
         JpegLayout{65500, 65500, 3}},
        {"TwelveBitSamples", handMadeJpeg(0xC0, 12, 3), std::nullopt},
        {"Cmyk", handMadeJpeg(0xC0, 8, 4), std::nullopt},
        {"ArithmeticCoding", handMadeJpeg(0xC9, 8, 3), std::nullopt},
        {"Lossless", handMadeJpeg(0xC3, 8, 3), std::nullopt},
        {"CutInItsFrameHeader", start.substr(0, start.size() - 4), std::nullopt},
        {"CutBeforeItsFrame", start.substr(0, 8), std::nullopt},
        {"ScanBeforeAnyFrame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
        {"NoScan", start + quantizationTable() + huffmanTable({1}) + "\xFF\xD9", std::nullopt},
        {"CutInItsScan", baseline.substr(0, baseline.size() - 2), std::nullopt},
        {"QtCutInHalf", qt.substr(0, qt.size() / 2), std::nullopt},
        {"NoHuffmanTable", start + quantizationTable() + scanAndEnd(), std::nullopt},
        {"NoQuantizationTable", start + huffmanTable({1}) + scanAndEnd(), std::nullopt},
        // Three codes of one bit, where two is all there is room for.
        {"BogusHuffmanTable", start + quantizationTable() + huffmanTable({3}) + scanAndEnd(), std::nullopt},
        {"HuffmanTableCutShort", start + quantizationTable() + huffmanTable({0, 4}, 2) + scanAndEnd(), std::nullopt},
        {"ClaimsHugeSides", jpegStart(0xC0, 8, 3, 65535, 65535) + quantizationTable() + huffmanTable({1}) + scanAndEnd(), std::nullopt},
        {"TwoFrames", start + start.substr(2) + quantizationTable() + huffmanTable({1}) + scanAndEnd(), std::nullopt},
        {"Png", text(encoded(filled(4, 4, Qt::red), "PNG")), std::nullopt},
        {"Empty", "", std::nullopt},
    };
}

class PassableJpeg : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(PassableJpeg, ReadsTheFrameHeader)
{
    // A width, height and component count come back only for data that a PDF can hold unchanged.
    const auto layout = passableJpegLayout(GetParam().data);
    ASSERT_EQ(layout.has_value(), GetParam().expected.has_value());
    if (layout) {
        EXPECT_EQ(layout->width, GetParam().expected->width);
        EXPECT_EQ(layout->height, GetParam().expected->height);
        EXPECT_EQ(layout->components, GetParam().expected->components);
    }
}

// Each case's name becomes its test name, so the names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Jpegs, PassableJpeg, ::testing::ValuesIn(layoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassedPictures, NamesEachPictureByItsPlaceholder)
{
    PassedPictures pictures;
    const std::string first = text(encoded(filled(8, 8, Qt::red), "JPEG"));
    const std::string second = text(encoded(filled(8, 8, Qt::green), "JPEG"));
    // A placeholder is the image that gets drawn in the JPEG's place. Its cacheKey is the only
    // link back to the JPEG bytes.
    const QImage firstPlaceholder = pictures.placeholderFor(first);
    const QImage secondPlaceholder = pictures.placeholderFor(second);
    ASSERT_FALSE(firstPlaceholder.isNull() || secondPlaceholder.isNull());
    EXPECT_NE(firstPlaceholder.cacheKey(), secondPlaceholder.cacheKey());
    EXPECT_EQ(pictures.placeholderFor(first).cacheKey(), firstPlaceholder.cacheKey()) << "the same bytes, the same placeholder";
    ASSERT_TRUE(pictures.pictureOf(secondPlaceholder.cacheKey()));
    EXPECT_EQ(pictures.pictureOf(secondPlaceholder.cacheKey())->bytes, second);
    EXPECT_EQ(pictures.pictureOf(firstPlaceholder.cacheKey())->layout.width, 8);
    // A PNG is not a passable JPEG, so it gets a null image and no entry.
    EXPECT_TRUE(pictures.placeholderFor(text(encoded(filled(8, 8, Qt::red), "PNG"))).isNull());

    // Any other image names nothing, even one with the placeholder's pixels.
    EXPECT_EQ(pictures.pictureOf(firstPlaceholder.copy().cacheKey()), nullptr);
    EXPECT_EQ(pictures.pictureOf(filled(1, 1, Qt::white).cacheKey()), nullptr);
    // The placeholders are known only to the PassedPictures that made them; a fresh one finds
    // nothing.
    EXPECT_EQ(PassedPictures().pictureOf(firstPlaceholder.cacheKey()), nullptr);
}

// The colour at (x, y) of a PPM that pdftoppm wrote.
QColor colourAt(const std::string& ppm, int x, int y)
{
    // A missing or unreadable PPM gives an invalid QColor instead of reading a pixel of a null
    // image.
    const QImage image(QString::fromStdString(ppm));
    return image.isNull() ? QColor() : image.pixelColor(x, y);
}

bool near(QColor colour, QColor expected)
{
    // Each channel may be off by up to 39, which leaves room for lossy JPEG coding and smoothed
    // edges.
    return std::abs(colour.red() - expected.red()) < 40 && std::abs(colour.green() - expected.green()) < 40
        && std::abs(colour.blue() - expected.blue()) < 40;
}

TEST(PassedPictures, PdfHoldsTheJpegAsItIsWhereItWasDrawn)
{
    const QByteArray jpeg = encoded(filled(40, 20, Qt::red), "JPEG");
    const QByteArray png = encoded(filled(40, 20, Qt::blue), "PNG");

    // A 2 x 1 inch page: the JPEG at its left and again at its right, the
    // PNG in the middle.
    PdfDocument document(QSizeF(2, 1), 72);
    QPainter painter(&document);
    // Passing the document lets the JPEG go into the PDF as is. Without it, as in
    // OtherDevicesDecodeTheJpeg, the picture is decoded and painted.
    ASSERT_TRUE(drawPicture(painter, jpeg, "image/jpeg", QRectF(0, 0, 36, 72), &document));
    ASSERT_TRUE(drawPicture(painter, png, "image/png", QRectF(54, 0, 36, 72), &document));
    ASSERT_TRUE(drawPicture(painter, jpeg, "image/jpeg", QRectF(108, 0, 36, 72), &document));
    painter.end();
    const auto finished = document.finish({});
    ASSERT_TRUE(finished.ok()) << finished.error().description;

    QPDF pdf;
    // qpdf parses the finished bytes straight from memory; the name is used only in its messages.
    pdf.processMemoryFile("finished", finished.value().data(), finished.value().size());
    int jpegs = 0;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        // Only image streams are checked; content streams, fonts and other objects are skipped.
        if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
            continue;
        QPDFObjectHandle dictionary = object.getDict();
        // Images at most one pixel wide are taken to be a placeholder that was never swapped for
        // its picture.
        EXPECT_GT(dictionary.getKey("/Width").getIntValue(), 1) << "a placeholder was left in the PDF";
        const auto raw = object.getRawStreamData();
        // The stream data is compared exactly as stored, still encoded. A passed JPEG stream must
        // equal the JPEG's bytes one for one.
        if (std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()) != jpeg.toStdString()) {
            // The PNG, stored without loss.
            EXPECT_TRUE(dictionary.getKey("/Filter").isNameAndEquals("/FlateDecode"));
            continue;
        }
        ++jpegs;
        EXPECT_TRUE(dictionary.getKey("/Filter").isNameAndEquals("/DCTDecode"));
        EXPECT_EQ(dictionary.getKey("/Width").getIntValue(), 40);
        EXPECT_EQ(dictionary.getKey("/Height").getIntValue(), 20);
        EXPECT_TRUE(dictionary.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB"));
    }
    EXPECT_EQ(jpegs, 1) << "the JPEG drawn twice is stored once";

    // Drawn where it was placed: red at both ends, blue between.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString() + "/pictures.pdf";
    ASSERT_TRUE(writeFile(path, finished.value()));
    // At 72 dots an inch one pixel is one point. The 2 x 1 inch page becomes 144 x 72 pixels, and
    // -singlefile names the output page.ppm with no page number.
    ASSERT_EQ(runCommand("pdftoppm", {"-r", "72", "-singlefile", path, folder.path().toStdString() + "/page"}).exitCode, 0);
    const std::string ppm = folder.path().toStdString() + "/page.ppm";
    // The rectangles span x 0–36, 54–90 and 108–144. So 18, 72 and 126 are their centres, and 45
    // lies in the empty gap between the first two.
    EXPECT_TRUE(near(colourAt(ppm, 18, 36), Qt::red));
    EXPECT_TRUE(near(colourAt(ppm, 72, 36), Qt::blue));
    EXPECT_TRUE(near(colourAt(ppm, 126, 36), Qt::red));
    EXPECT_TRUE(near(colourAt(ppm, 45, 36), Qt::white));
}

TEST(PassedPictures, OtherDevicesDecodeTheJpeg)
{
    QImage page = filled(20, 10, Qt::white);
    QPainter painter(&page);
    // No document is given here, so the painter on a QImage decodes the JPEG itself.
    ASSERT_TRUE(drawPicture(painter, encoded(filled(8, 8, Qt::red), "JPEG"), "image/jpeg", QRectF(0, 0, 10, 10)));
    painter.end();
    EXPECT_TRUE(near(page.pixelColor(5, 5), Qt::red));
    EXPECT_TRUE(near(page.pixelColor(15, 5), Qt::white));
}

// Builds a graphic object half an inch square, x inches from the left and a quarter inch down,
// holding the data and mime type as given.
DrawingCall pictureCall(const std::string& data, const char* mimeType, double x)
{
    DrawingCall call{DrawingCallKind::DrawGraphicObject, {}, {}};
    call.properties.insert("svg:x", x, librevenge::RVNG_INCH);
    call.properties.insert("svg:y", 0.25, librevenge::RVNG_INCH);
    call.properties.insert("svg:width", 0.5, librevenge::RVNG_INCH);
    call.properties.insert("svg:height", 0.5, librevenge::RVNG_INCH);
    call.properties.insert("librevenge:mime-type", mimeType);
    call.properties.insert("office:binary-data",
                           librevenge::RVNGBinaryData(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    return call;
}

TEST(PassedPictures, PicturesThatCannotBeDecodedAreLeftOutAndNamedWithTheirPage)
{
    const std::string good = text(encoded(filled(40, 20, Qt::red), "JPEG"));
    const std::string start = jpegStart(0xC0, 8, 3);
    // Neither a PDF nor Qt's reader can take these.
    const std::string bogusHuffman = start + quantizationTable() + huffmanTable({3}) + scanAndEnd();
    const std::string hugeSides = jpegStart(0xC0, 8, 3, 65535, 65535) + quantizationTable() + huffmanTable({1}) + scanAndEnd();
    const std::string noPicture = "neither a raster picture nor a metafile";
    SpooledDocument document;
    document.startPage(2, 1);
    document.append(pictureCall(good, "image/jpeg", 0.25));
    document.startPage(2, 1);
    document.append(pictureCall(bogusHuffman, "image/jpeg", 0.25));
    document.append(pictureCall(good, "image/jpeg", 0.75));
    document.append(pictureCall(hugeSides, "image/jpeg", 1.25));
    document.startPage(2, 1);
    document.append(pictureCall(noPicture, "", 0.25));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString() + "/pictures.pdf";
    // The stale entry must be gone afterwards: writePdf replaces the list's contents rather than
    // appending to them.
    std::vector<std::string> leftOut{"noted by an earlier document"};
    const Status written = writePdf(document, path, &leftOut);
    ASSERT_TRUE(written.ok()) << written.error().description;
    // Pages are counted from 1. The picture with no mime type has no bracketed type in its entry.
    EXPECT_EQ(leftOut, (std::vector<std::string>{
                           "page 2: a picture of " + std::to_string(bogusHuffman.size()) + " bytes (image/jpeg)",
                           "page 2: a picture of " + std::to_string(hugeSides.size()) + " bytes (image/jpeg)",
                           "page 3: a picture of " + std::to_string(noPicture.size()) + " bytes",
                       }));

    // The PDF is whole: the good JPEG stored once, every page rendered.
    QPDF pdf;
    pdf.processFile(path.c_str());
    int images = 0;
    for (QPDFObjectHandle object : pdf.getAllObjects())
        images += object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image");
    EXPECT_EQ(images, 1);
    // At 36 dots an inch each page is 72 x 36 pixels. The good JPEG on page 2 spans 0.75–1.25 inch
    // across and 0.25–0.75 down, which is pixels 27–45 by 9–27, so (36, 18) is its centre.
    const auto rendered = runCommand("pdftoppm", {"-r", "36", path, folder.path().toStdString() + "/page"});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.output;
    EXPECT_TRUE(near(colourAt(folder.path().toStdString() + "/page-2.ppm", 36, 18), Qt::red));

    // What the next document leaves out is its own.
    const Status again = writePdf(document, path, &leftOut);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(leftOut.size(), 3u);
}

} // namespace
} // namespace zentrope::render
