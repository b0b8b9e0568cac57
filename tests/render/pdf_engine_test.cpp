// Our PDF paint engine end to end: what a QPainter draws on a PdfDocument
// comes out of poppler's tools as it was drawn. Pictures keep every pixel
// (pdfimages), the tallest are cut into strips, text reads back as its
// words in embedded subset fonts (pdftotext, pdffonts), gradients, clips
// and pages of their own sizes render in place (pdftoppm), and marked
// content nests with the graphics state.
#include "render/pdf/pdf_document.h"
#include "tests/render/test_support.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <QDir>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextLayout>

#include <functional>
#include <iterator>
#include <sstream>

namespace zentrope::render {
namespace {

using testing::readFile;
using testing::runCommand;
using testing::writeFile;

class PdfEngine : public ::testing::Test {
protected:
    // Every test writes its PDF and renders into this folder, so a folder that could not be made
    // stops the test at once.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The PDF of what paint draws on pages of these sizes in inches, at 72
    // dots an inch (painter units are points), written to name.pdf.
    std::string pdfOf(const std::string& name, const std::vector<QSizeF>& pages,
                      const std::function<void(QPainter&, PdfDocument&, int)>& paint)
    {
        // The first page's size goes to the constructor. Each later page is opened with newPage
        // before paint draws on it, and paint gets the page's index from 0.
        PdfDocument document(pages.front(), 72);
        QPainter painter(&document);
        for (std::size_t index = 0; index < pages.size(); ++index) {
            if (index > 0)
                document.newPage(pages[index]);
            paint(painter, document, static_cast<int>(index));
        }
        painter.end();
        const auto finished = document.finish({});
        EXPECT_TRUE(finished.ok()) << (finished.ok() ? "" : finished.error().description);
        const std::string path = folder() + "/" + name + ".pdf";
        // A failed finish still writes an empty file and returns its path, so the check and the
        // tools that follow report failures instead of reading a stale file.
        EXPECT_TRUE(writeFile(path, finished.ok() ? finished.value() : std::string()));
        // qpdf --check parses the whole file and its cross-reference data, and must exit 0.
        EXPECT_EQ(runCommand("qpdf", {"--check", path}).exitCode, 0) << "qpdf finds faults in " << path;
        return path;
    }

    // The first page rendered at 72 dots an inch.
    QImage rendered(const std::string& pdf, int page = 1)
    {
        const std::string prefix = folder() + "/render";
        const std::string number = std::to_string(page);
        // -f and -l pick the one page. -singlefile always writes render.ppm, so each call replaces
        // the last image.
        EXPECT_EQ(runCommand("pdftoppm", {"-r", "72", "-f", number, "-l", number, "-singlefile", pdf, prefix}).exitCode, 0);
        return QImage(QString::fromStdString(prefix + ".ppm"));
    }

    std::string folder() const { return m_folder.path().toStdString(); }

private:
    QTemporaryDir m_folder;
};

// Allows 12 per channel by default. Gradient and blend checks pass wider tolerances.
bool near(QColor colour, QColor expected, int tolerance = 12)
{
    return std::abs(colour.red() - expected.red()) <= tolerance && std::abs(colour.green() - expected.green()) <= tolerance
        && std::abs(colour.blue() - expected.blue()) <= tolerance;
}

QImage noise(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    // The fixed seed makes the same pixels on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, format == QImage::Format_ARGB32 ? random.generate() : random.generate() | 0xFF000000u);
    return image;
}

TEST_F(PdfEngine, StoresPicturesWithoutLossAndTheirAlphaAsAMask)
{
    const QImage opaque = noise(61, 17, QImage::Format_RGB32);
    const QImage translucent = noise(13, 11, QImage::Format_ARGB32);
    const std::string pdf = pdfOf("pictures", {QSizeF(2, 1)}, [&](QPainter& painter, PdfDocument&, int) {
        // The 61 x 17 picture is drawn 60 x 20, but the size checks below require it to be stored
        // at its own size, not resampled.
        painter.drawImage(QRectF(0, 0, 60, 20), opaque);
        painter.drawImage(QRectF(72, 0, 40, 40), translucent);
        painter.drawImage(QRectF(0, 30, 60, 20), opaque); // the same samples: stored once
    });
    const auto list = runCommand("pdfimages", {"-list", pdf});
    // pdfimages must list no image as JPEG-encoded, since a lossy encoding would break the pixel
    // checks.
    EXPECT_EQ(list.output.find("jpeg"), std::string::npos) << list.output;

    ASSERT_EQ(runCommand("pdfimages", {"-png", pdf, folder() + "/image"}).exitCode, 0);
    // pdfimages numbers its files in drawing order: 000 is the opaque picture, 001 the translucent
    // one's colour and 002 its mask.
    const QImage first(QString::fromStdString(folder() + "/image-000.png"));
    ASSERT_EQ(first.size(), opaque.size());
    EXPECT_EQ(first.convertToFormat(QImage::Format_RGB32), opaque) << "every pixel as it was";

    const QImage colour(QString::fromStdString(folder() + "/image-001.png"));
    const QImage mask(QString::fromStdString(folder() + "/image-002.png"));
    ASSERT_EQ(colour.size(), translucent.size());
    ASSERT_EQ(mask.size(), translucent.size());
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x) {
            const QRgb pixel = translucent.pixel(x, y);
            ASSERT_EQ(colour.pixel(x, y) & 0xFFFFFF, pixel & 0xFFFFFF) << x << "," << y;
            // The mask holds each pixel's alpha as a grey level, so grey must equal alpha exactly.
            ASSERT_EQ(qGray(mask.pixel(x, y)), qAlpha(pixel)) << x << "," << y;
        }

    // pdfimages lists each drawing: the third is the first one's object.
    std::vector<std::string> objects;
    std::istringstream lines(list.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream columns(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(columns), std::istream_iterator<std::string>()};
        // The third column is the row's type, and the eleventh is read here as the object number.
        // Header rows have no image or smask type and are skipped.
        if (words.size() > 10 && (words[2] == "image" || words[2] == "smask"))
            objects.push_back(words[10]);
    }
    // There are four rows: the opaque picture, the translucent colour, its mask, and the opaque
    // picture drawn again.
    ASSERT_EQ(objects.size(), 4u) << list.output;
    EXPECT_NE(objects[0], objects[1]);
    EXPECT_EQ(objects[3], objects[0]) << "the picture drawn twice is stored once";
}

// Smooth pictures pack tighter with PNG's row filters: their samples and
// alpha are filtered (the image says predictor 15) and come back exactly.
TEST_F(PdfEngine, StoresSmoothPicturesFilteredWithoutLoss)
{
    QImage smooth(97, 53, QImage::Format_ARGB32);
    for (int y = 0; y < smooth.height(); ++y)
        for (int x = 0; x < smooth.width(); ++x)
            smooth.setPixel(x, y, qRgba(2 * x, 4 * y, (x + y) % 256, 255 - 3 * y));
    const std::string pdf
        = pdfOf("smooth", {QSizeF(2, 1)}, [&](QPainter& painter, PdfDocument&, int) { painter.drawImage(QRectF(0, 0, 97, 53), smooth); });

    QPDF document;
    document.processFile(pdf.c_str());
    int filtered = 0;
    for (QPDFObjectHandle object : document.getAllObjects())
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
            filtered += object.getDict().getKey("/DecodeParms").isDictionary()
                && object.getDict().getKey("/DecodeParms").getKey("/Predictor").getIntValueAsInt() == 15;
    EXPECT_EQ(filtered, 2) << "the colour and its mask are filtered";

    ASSERT_EQ(runCommand("pdfimages", {"-png", pdf, folder() + "/smooth"}).exitCode, 0);
    const QImage colour(QString::fromStdString(folder() + "/smooth-000.png"));
    const QImage mask(QString::fromStdString(folder() + "/smooth-001.png"));
    ASSERT_EQ(colour.size(), smooth.size());
    ASSERT_EQ(mask.size(), smooth.size());
    for (int y = 0; y < smooth.height(); ++y)
        for (int x = 0; x < smooth.width(); ++x) {
            const QRgb pixel = smooth.pixel(x, y);
            ASSERT_EQ(colour.pixel(x, y) & 0xFFFFFF, pixel & 0xFFFFFF) << x << "," << y;
            ASSERT_EQ(qGray(mask.pixel(x, y)), qAlpha(pixel)) << x << "," << y;
        }
}

TEST_F(PdfEngine, CutsAPictureTallerThanAnImageMayBeIntoStrips)
{
    // 400 x 70,000 pixels: red over green over blue, a third each.
    QImage tall(400, 70000, QImage::Format_RGB888);
    for (int y = 0; y < tall.height(); ++y) {
        // 70000 / 3 is 23333 in integer division and 2 * 70000 / 3 is 46666. That gives red and
        // green 23333 rows each and blue 23334, the two row counts looked for below.
        const QRgb colour = y < 70000 / 3 ? qRgb(255, 0, 0) : y < 2 * 70000 / 3 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
        for (int x = 0; x < tall.width(); ++x)
            tall.setPixel(x, y, colour);
    }
    const std::string pdf
        = pdfOf("tall", {QSizeF(1, 3)}, [&](QPainter& painter, PdfDocument&, int) { painter.drawImage(QRectF(0, 0, 72, 216), tall); });
    const auto list = runCommand("pdfimages", {"-list", pdf});
    for (const char* rows : {" 23333 ", " 23334 "})
        EXPECT_NE(list.output.find(rows), std::string::npos) << list.output;

    const QImage page = rendered(pdf);
    ASSERT_EQ(page.size(), QSize(72, 216));
    // The pairs of samples sit 2 points inside each band's edges, so strips placed out of line
    // would show.
    EXPECT_TRUE(near(page.pixelColor(36, 10), Qt::red));
    EXPECT_TRUE(near(page.pixelColor(36, 70), Qt::red));
    EXPECT_TRUE(near(page.pixelColor(36, 80), Qt::green));
    EXPECT_TRUE(near(page.pixelColor(36, 140), Qt::green));
    EXPECT_TRUE(near(page.pixelColor(36, 150), Qt::blue));
    EXPECT_TRUE(near(page.pixelColor(36, 210), Qt::blue));
}

TEST_F(PdfEngine, WritesTextAsWordsInEmbeddedSubsets)
{
    QFont font("Liberation Sans");
    font.setPixelSize(14);
    QFont bold = font;
    bold.setBold(true);
    const std::string pdf = pdfOf("text", {QSizeF(4, 1)}, [&](QPainter& painter, PdfDocument& document, int) {
        painter.setFont(font);
        painter.drawText(QPointF(10, 20), QStringLiteral("Grüße aus Zürich"));
        // Laid out with its paint device, as our text painter does it.
        QTextLayout layout(QStringLiteral("justified words here"), bold, &document);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(250);
        layout.endLayout();
        layout.draw(&painter, QPointF(10, 40));
    });
    const auto words = runCommand("pdftotext", {pdf, "-"});
    EXPECT_NE(words.output.find("Grüße aus Zürich"), std::string::npos) << words.output;
    EXPECT_NE(words.output.find("justified words here"), std::string::npos) << words.output;

    const auto fonts = runCommand("pdffonts", {pdf});
    // A subset font's name carries a tag ending in +. The trailing space keeps LiberationSans from
    // matching the bold face.
    for (const char* face : {"+LiberationSans ", "+LiberationSans-Bold "})
        EXPECT_NE(fonts.output.find(face), std::string::npos) << fonts.output;
    // pdffonts must report a CID TrueType font in Identity-H encoding, with the embedded, subset
    // and Unicode-map columns all yes.
    EXPECT_NE(fonts.output.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts.output;

    // Ink where the text is, none past its end.
    const QImage page = rendered(pdf);
    int inked = 0;
    // The first line's baseline is y 20, so its glyphs fall in rows 8–21. More than 150 dark
    // pixels there show that the glyphs were drawn, not only written as text.
    for (int x = 10; x < 130; ++x)
        for (int y = 8; y < 22; ++y)
            inked += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(inked, 150);
    // Row 16 past x 200 lies beyond the end of the first line, and the second line sits lower.
    for (int x = 200; x < 280; ++x)
        EXPECT_GT(qGray(page.pixel(x, 16)), 200) << x;
}

TEST_F(PdfEngine, DrawsFacesWithoutTablesFromTheirOutlines)
{
    const QString type1 = QStringLiteral("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1");
    // The test is skipped, not failed, on machines without this Type 1 font file.
    if (!QFile::exists(type1))
        GTEST_SKIP() << "no Type 1 font on this machine";
    const QRawFont raw(type1, 40);
    ASSERT_TRUE(raw.isValid());
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("IIII"));
    QList<QPointF> positions;
    for (int index = 0; index < glyphs.size(); ++index)
        positions.append(QPointF(10 + 30 * index, 50));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const std::string pdf
        = pdfOf("outlines", {QSizeF(2, 1)}, [&](QPainter& painter, PdfDocument&, int) { painter.drawGlyphRun(QPointF(), run); });
    const auto fonts = runCommand("pdffonts", {pdf});
    // A face without tables must come out as a Type 3 font drawn from the glyph outlines.
    EXPECT_NE(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
    // Each I is a bar from 4 to 7.8 points right of its origin, 29 points tall.
    const QImage page = rendered(pdf);
    for (int index = 0; index < 4; ++index) {
        // Glyph origins are 30 points apart at baseline 50. Point x + 6 lies inside the bar, y 15
        // lies above its top at 50 − 29 = 21, and x + 15 falls in the gap between bars.
        EXPECT_LT(qGray(page.pixel(10 + 30 * index + 6, 40)), 100) << index;
        EXPECT_GT(qGray(page.pixel(10 + 30 * index + 6, 15)), 200) << index;
        EXPECT_GT(qGray(page.pixel(10 + 30 * index + 15, 40)), 200) << index;
    }
}

TEST_F(PdfEngine, PaintsGradientsClipsAndStrokesInPlace)
{
    const std::string pdf = pdfOf("shapes", {QSizeF(3, 1)}, [&](QPainter& painter, PdfDocument&, int) {
        QLinearGradient across(0, 0, 100, 0);
        across.setColorAt(0, Qt::red);
        across.setColorAt(1, Qt::blue);
        painter.fillRect(QRectF(0, 0, 100, 30), across);

        // Opaque blue fading to nothing over white.
        QLinearGradient fading(0, 0, 100, 0);
        fading.setColorAt(0, QColor(0, 0, 255, 255));
        fading.setColorAt(1, QColor(0, 0, 255, 0));
        painter.fillRect(QRectF(0, 40, 100, 30), fading);

        painter.save();
        painter.setClipRect(QRectF(120, 10, 20, 20));
        painter.fillRect(QRectF(110, 0, 100, 72), Qt::green); // only inside the clip
        painter.restore();
        painter.fillRect(QRectF(180, 50, 10, 10), Qt::black); // the clip is gone

        painter.translate(150, 40);
        painter.setPen(QPen(Qt::magenta, 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(0, 0), QPointF(0, 20)); // at x 150, y 40 to 60
    });
    const QImage page = rendered(pdf);
    EXPECT_TRUE(near(page.pixelColor(2, 15), Qt::red, 20));
    EXPECT_TRUE(near(page.pixelColor(97, 15), Qt::blue, 20));
    // Halfway along the red-to-blue gradient both channels are near 128.
    EXPECT_TRUE(near(page.pixelColor(50, 15), QColor(128, 0, 128), 20));
    EXPECT_TRUE(near(page.pixelColor(2, 55), Qt::blue, 20));
    // Half-faded blue over white gives about (128, 128, 255), so alpha in a gradient must blend,
    // not be dropped.
    EXPECT_TRUE(near(page.pixelColor(50, 55), QColor(128, 128, 255), 25));
    EXPECT_TRUE(near(page.pixelColor(97, 55), Qt::white, 20));
    EXPECT_TRUE(near(page.pixelColor(130, 20), Qt::green));
    // x 115 is inside the green fill but outside the clip that starts at 120; y 5 is above the
    // clip.
    EXPECT_TRUE(near(page.pixelColor(115, 20), Qt::white));
    EXPECT_TRUE(near(page.pixelColor(150, 5), Qt::white));
    EXPECT_TRUE(near(page.pixelColor(185, 55), Qt::black));
    // The 4-point flat-capped line covers x 148–152, so x 155 stays white.
    EXPECT_TRUE(near(page.pixelColor(150, 50), Qt::magenta));
    EXPECT_TRUE(near(page.pixelColor(155, 50), Qt::white));
}

TEST_F(PdfEngine, TilesTexturesAndHatchesOverTheFilledArea)
{
    // A 2 x 1 texture, red then blue, each pixel 10 points wide: stripes.
    QImage texture(2, 1, QImage::Format_RGB32);
    texture.setPixel(0, 0, qRgb(255, 0, 0));
    texture.setPixel(1, 0, qRgb(0, 0, 255));
    QBrush tiles(texture);
    // Scaled by 10, each texture pixel becomes a 10-point stripe, so one repeat is 20 points wide.
    tiles.setTransform(QTransform::fromScale(10, 10));
    const std::string pdf = pdfOf("tiles", {QSizeF(2, 1)}, [&](QPainter& painter, PdfDocument&, int) {
        painter.fillRect(QRectF(0, 0, 60, 30), tiles);
        painter.fillRect(QRectF(80, 0, 60, 60), QBrush(Qt::black, Qt::DiagCrossPattern));
    });
    const QImage page = rendered(pdf);
    for (int stripe = 0; stripe < 6; ++stripe)
        EXPECT_TRUE(near(page.pixelColor(stripe * 10 + 5, 15), stripe % 2 == 0 ? Qt::red : Qt::blue)) << stripe;
    EXPECT_TRUE(near(page.pixelColor(65, 15), Qt::white)) << "nothing past the filled area";
    // The hatch leaves some of its area white and inks some.
    int inked = 0, blank = 0;
    // Samples the 56 x 56 interior of the hatched square, keeping 2 points off its edges.
    for (int x = 82; x < 138; ++x)
        for (int y = 2; y < 58; ++y)
            (qGray(page.pixel(x, y)) < 128 ? inked : blank) += 1;
    EXPECT_GT(inked, 100);
    EXPECT_GT(blank, 1000);
    EXPECT_GT(qGray(page.pixel(142, 30)), 200);
}

TEST_F(PdfEngine, GivesEachPageItsOwnSize)
{
    const std::string pdf = pdfOf("pages", {QSizeF(8.5, 11), QSizeF(11, 8.5), QSizeF(2, 3)}, [](QPainter& painter, PdfDocument&, int page) {
        painter.fillRect(QRectF(0, 0, 10 * (page + 1), 10), Qt::black);
    });
    QPDF document;
    document.processFile(pdf.c_str());
    // Page sizes in inches become MediaBox sizes in points at 72 per inch: 8.5 x 11 gives 612 x
    // 792, and 2 x 3 gives 144 x 216.
    const std::vector<std::pair<double, double>> expected{{612, 792}, {792, 612}, {144, 216}};
    const auto pages = document.getAllPages();
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const auto box = QPDFObjectHandle(pages[index]).getKey("/MediaBox").getArrayAsRectangle();
        EXPECT_DOUBLE_EQ(box.urx, expected[index].first) << index;
        EXPECT_DOUBLE_EQ(box.ury, expected[index].second) << index;
    }
    // Drawn from each page's top left.
    EXPECT_LT(qGray(rendered(pdf, 3).pixel(25, 5)), 50);
    EXPECT_GT(qGray(rendered(pdf, 3).pixel(35, 5)), 200);
}

// The operators of a content stream, in order.
std::vector<std::string> operatorsOf(const std::string& content)
{
    std::vector<std::string> operators;
    std::istringstream words(content);
    std::string word;
    // Words split on whitespace only, keeping the graphics state and marked content operators in
    // order.
    while (words >> word)
        if (word == "q" || word == "Q" || word == "BDC" || word == "BMC" || word == "EMC")
            operators.push_back(word);
    return operators;
}

TEST_F(PdfEngine, MarkedContentNestsWithTheGraphicsState)
{
    const std::string pdf = pdfOf("marked", {QSizeF(2, 1)}, [](QPainter& painter, PdfDocument& document, int) {
        painter.setClipRect(QRectF(0, 0, 100, 50)); // a clip open across the sections
        document.beginArtifact();
        painter.fillRect(QRectF(0, 0, 144, 72), Qt::yellow);
        document.endMarkedContent();
        document.beginTaggedContent("P", 0);
        painter.drawText(QPointF(10, 30), QStringLiteral("Tagged"));
        painter.setClipRect(QRectF(0, 0, 60, 50)); // changed inside a section
        painter.fillRect(QRectF(0, 40, 144, 5), Qt::blue);
        document.endMarkedContent();
        document.beginTaggedContent("Figure", 1); // left open: closed with the page
        painter.fillRect(QRectF(0, 60, 10, 5), Qt::blue);
    });
    QPDF document;
    document.processFile(pdf.c_str());
    // qpdf_dl_generalized decodes the stream's general filters, so the content is read as plain
    // operators.
    const auto data = QPDFObjectHandle(document.getAllPages().front()).getKey("/Contents").getStreamData(qpdf_dl_generalized);
    const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    EXPECT_NE(content.find("/Artifact BMC"), std::string::npos);
    EXPECT_NE(content.find("/P <</MCID 0 >> BDC"), std::string::npos) << content;
    EXPECT_NE(content.find("/Figure <</MCID 1 >> BDC"), std::string::npos);

    // Each section opens and closes at the same depth of q, and every q
    // and section is closed.
    std::vector<std::size_t> sectionDepths;
    std::size_t depth = 0;
    for (const std::string& op : operatorsOf(content)) {
        if (op == "q") {
            ++depth;
        } else if (op == "Q") {
            // A Q may not drop below the depth at which the innermost open section began.
            ASSERT_GT(depth, sectionDepths.empty() ? 0u : sectionDepths.back()) << "a Q closes a q opened outside its section";
            --depth;
        } else if (op == "EMC") {
            ASSERT_FALSE(sectionDepths.empty());
            EXPECT_EQ(depth, sectionDepths.back());
            sectionDepths.pop_back();
        } else {
            // Anything kept that is not q, Q or EMC opens a section (BDC or BMC), and its depth is
            // recorded for the matching EMC.
            sectionDepths.push_back(depth);
        }
    }
    // The section left open and every q must have been closed when the page ended.
    EXPECT_EQ(depth, 0u);
    EXPECT_TRUE(sectionDepths.empty());

    // The clips still hold in and out of the sections.
    const QImage page = rendered(pdf);
    // The yellow fill lies under the first clip, 100 x 50, so (50, 20) is yellow and (120, 20) is
    // white.
    EXPECT_TRUE(near(page.pixelColor(50, 20), Qt::yellow, 20));
    EXPECT_TRUE(near(page.pixelColor(120, 20), Qt::white));
    EXPECT_TRUE(near(page.pixelColor(30, 42), Qt::blue));
    // The blue band was clipped to 60 points wide, so at x 80 the yellow beneath shows.
    EXPECT_TRUE(near(page.pixelColor(80, 42), Qt::yellow, 20));
    const auto words = runCommand("pdftotext", {pdf, "-"});
    EXPECT_NE(words.output.find("Tagged"), std::string::npos);
}

} // namespace
} // namespace zentrope::render
