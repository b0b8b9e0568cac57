// Round trips of pages, shapes, lines, polygons, tables and pictures: each
// case writes a small document with mkpub, converts it to a PDF as the
// program does, and checks the PDF's page count and size (pdfinfo), its
// words (pdftotext) and colours at known points of its rendered pages.
#include "tests/render/test_support.h"
#include "tests/roundtrip/conversion.h"
#include "tests/roundtrip/pdf_reading.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace zentrope::roundtrip {
namespace {

using namespace zentrope::mkpub;
// Spelled out, because gtest's Test has a member named Run.
using TextRun = zentrope::mkpub::Run;

constexpr Color white{255, 255, 255};
constexpr Color red{0xD0, 0x20, 0x20};
constexpr Color green{0x20, 0xA0, 0x40};
constexpr Color blue{0x20, 0x40, 0xC0};
constexpr Color yellow{0xF0, 0xD0, 0x20};
constexpr Color navy{0x1F, 0x3A, 0x68};

/// The colour expected at a point (inches) of a page (from 1).
struct ColourProbe {
    int page;
    Point at;
    Color expected;
};

struct DrawingCase {
    const char* name;
    Document document;
    int pages;
    double widthPoints;
    double heightPoints;
    std::vector<std::string> words;
    std::vector<ColourProbe> probes;
    int tolerance = 4; // per colour channel
    /// Words the PDF must not hold as text.
    std::vector<std::string> absentWords = {};
};

Document onePage(std::vector<Element> elements)
{
    Document document;
    document.pages.push_back(Page{std::move(elements)});
    return document;
}

TextBox label(const std::string& words, Box box = {1, 0.5, 5, 0.5})
{
    return TextBox{box, {makeParagraph(TextRun{words})}};
}

// An A5 document of three pages, each with its own word and square colour,
// so that a page lost, repeated or out of order shows.
Document threeA5Pages()
{
    Document document;
    document.widthInches = 5.83;
    document.heightInches = 8.27;
    const std::pair<const char*, Color> pages[] = {{"Anemone", red}, {"Bluebell", green}, {"Crocus", blue}};
    for (const auto& [word, colour] : pages)
        document.pages.push_back(Page{{label(word), Shape{ShapeKind::Rectangle, {1, 2, 2, 2}, {colour, std::nullopt}}}});
    return document;
}

Document landscapeCard()
{
    Document document = onePage({label("Greetings"), Shape{ShapeKind::Rectangle, {5, 3, 1.5, 1.5}, {yellow, std::nullopt}}});
    document.widthInches = 7;
    document.heightInches = 5;
    return document;
}

// A 4 by 2 picture in four quadrants (red, blue / green, yellow), encoded as
// format, so that a picture flipped or turned shows.
std::vector<std::uint8_t> quadrants(PictureFormat format)
{
    QImage image(160, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    const auto toQt = [](Color colour) { return QColor(colour.red, colour.green, colour.blue); };
    painter.fillRect(0, 0, 80, 40, toQt(red));
    painter.fillRect(80, 0, 80, 40, toQt(blue));
    painter.fillRect(0, 40, 80, 40, toQt(green));
    painter.fillRect(80, 40, 80, 40, toQt(yellow));
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == PictureFormat::Png ? "PNG" : "JPEG", 95);
    const QByteArray bytes = buffer.data();
    return {bytes.begin(), bytes.end()};
}

Document picturePage(PictureFormat format)
{
    return onePage({Picture{{1, 1, 4, 2}, format, quadrants(format)}});
}

// WordArt over the box from (1, 1) to (5, 3): "Zephyr" stretched over its
// top half, and an "I", a bar in the stand-in for Arial, over its bottom
// half, which it then fills wholly, in red with a navy shadow 9 points down
// and right. As in Publisher's PDFs, the letters are outlines, not text.
WordArt zephyrWordArt()
{
    return WordArt{{1, 1, 4, 2}, {"Zephyr", "I"}, "Arial", false, false, {red, std::nullopt, ShadowStyle{navy, {9, 9}}}};
}

Picture croppedQuadrants(Box box, PictureCrop crop)
{
    return Picture{box, PictureFormat::Png, quadrants(PictureFormat::Png), PictureFill::Stretch, 0.5, crop};
}

// A page with a background and a red box on it.
Document backgroundPage(ShapeStyle background)
{
    Document document = onePage({Shape{ShapeKind::Rectangle, {1, 1, 2, 1}, {red, std::nullopt}}});
    document.pages.front().background = background;
    return document;
}

Picture recolouredQuadrants(PictureFormat format)
{
    Picture picture{{1, 1, 4, 2}, format, quadrants(format)};
    picture.recolor = Color{0x00, 0x80, 0x00};
    return picture;
}

Picture quadrantsWithout(Color transparent)
{
    Picture picture{{1, 1, 4, 2}, PictureFormat::Png, quadrants(PictureFormat::Png)};
    picture.transparent = transparent;
    return picture;
}

std::vector<ColourProbe> quadrantProbes()
{
    return {{1, {2, 1.5}, red}, {1, {4, 1.5}, blue}, {1, {2, 2.5}, green}, {1, {4, 2.5}, yellow}, {1, {5.5, 2}, white}};
}

Document tablePage()
{
    Table table{{1, 1, 4.5, 1}, {}, {}, {}, {}};
    const std::vector<std::vector<std::string>> cells = {{"Apples", "Pears", "Plums"}, {"Cherries", "Quinces", "Figs"}};
    for (const auto& row : cells) {
        std::vector<std::vector<Paragraph>> tableRow;
        for (const std::string& cell : row)
            tableRow.push_back({makeParagraph(TextRun{cell})});
        table.rows.push_back(std::move(tableRow));
    }
    return onePage({table});
}

// The table above with a yellow first cell, a green last one and navy grid
// lines 4 points wide, kept as Publisher keeps them, beside the table.
Document formattedTablePage()
{
    Document document = tablePage();
    Table& table = std::get<Table>(document.pages.front().elements.front());
    table.fills = {{yellow}, {std::nullopt, std::nullopt, green}};
    table.gridLines = Stroke{navy, 4};
    return document;
}

// A five-pointed star drawn in one stroke: its edges cross, and its centre
// is inside twice, filled by the non-zero winding rule.
std::vector<Point> pentagram(Point centre, double radius)
{
    std::vector<Point> points;
    for (int corner = 0; corner < 5; ++corner) {
        const double angle = -M_PI / 2 + corner * 4 * M_PI / 5;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

const DrawingCase drawingCases[] = {
    {"ThreeA5Pages",
     threeA5Pages(),
     3,
     419.76,
     595.44,
     {"Anemone", "Bluebell", "Crocus"},
     {{1, {2, 3}, red}, {2, {2, 3}, green}, {3, {2, 3}, blue}, {3, {4, 3}, white}}},
    {"LandscapeCard", landscapeCard(), 1, 504, 360, {"Greetings"}, {{1, {5.75, 3.75}, yellow}, {1, {4.5, 3.75}, white}}},
    {"FilledRectangleWithStroke",
     onePage({Shape{ShapeKind::Rectangle, {1, 1, 3, 2}, {red, Stroke{navy, 6}}}}),
     1,
     612,
     792,
     {},
     // The stroke is centred on every edge: 3 points each side of x = 1 inch,
     // and of y = 1 inch at the top (libmspub reports the top edge of an
     // outline half a stroke higher; the PDF must still show it centred).
     {{1, {2.5, 2}, red}, {1, {1, 2}, navy}, {1, {4, 2}, navy}, {1, {2.5, 1}, navy}, {1, {0.8, 2}, white}}},
    {"StrokedRectangleWithoutFill",
     onePage({Shape{ShapeKind::Rectangle, {1, 1, 3, 2}, {std::nullopt, Stroke{green, 6}}}}),
     1,
     612,
     792,
     {},
     {{1, {2.5, 2}, white}, {1, {1, 2}, green}, {1, {2.5, 3}, green}}},
    {"Ellipse",
     onePage({Shape{ShapeKind::Ellipse, {1, 1, 4, 2}, {blue, std::nullopt}}}),
     1,
     612,
     792,
     {},
     // Inside the box's corners but outside the ellipse: white.
     {{1, {3, 2}, blue}, {1, {1.5, 2}, blue}, {1, {1.15, 1.15}, white}, {1, {4.85, 2.85}, white}}},
    {"Lines",
     onePage({Line{{1, 3}, {6, 3}, Stroke{red, 8}}, Line{{1, 5}, {5, 9}, Stroke{blue, 6}}}),
     1,
     612,
     792,
     {},
     {{1, {3.5, 3}, red}, {1, {3.5, 3.3}, white}, {1, {3, 7}, blue}, {1, {4, 6}, white}, {1, {6.5, 3}, white}}},
    // An 8-point line from x = 72 pt: dashes of 32 points, gaps of 24.
    {"DashedLine",
     onePage({Line{{1, 3}, {6, 3}, Stroke{navy, 8, LineDash::Dash}}}),
     1,
     612,
     792,
     {},
     {{1, {88 / 72.0, 3}, navy}, {1, {116 / 72.0, 3}, white}, {1, {144 / 72.0, 3}, navy}, {1, {172 / 72.0, 3}, white}}},
    {"Polygon",
     onePage({Polygon{{{1, 1}, {5, 1}, {3, 4}}, {green, Stroke{navy, 6}}}}),
     1,
     612,
     792,
     {},
     // A triangle pointing down: its centre filled, its top edge stroked,
     // the box's lower corners empty.
     {{1, {3, 2}, green}, {1, {3, 1}, navy}, {1, {1.3, 3.5}, white}, {1, {4.7, 3.5}, white}}},
    {"Table", tablePage(), 1, 612, 792, {"Apples", "Pears", "Plums", "Cherries", "Quinces", "Figs"}, {}},
    // Cells 1.5 by 0.5 inches from (1, 1); bars centred on inner lines, inside
    // the table on its edges; an unformatted cell stays white.
    {"TableFillsAndBorders",
     formattedTablePage(),
     1,
     612,
     792,
     {"Apples", "Figs"},
     {{1, {2.2, 1.4}, yellow},
      {1, {5.2, 1.85}, green},
      {1, {3.6, 1.85}, white},
      {1, {1.02, 1.75}, navy},
      {1, {5.48, 1.75}, navy},
      {1, {2.5, 1.75}, navy},
      {1, {3.25, 1.5}, navy},
      {1, {3.25, 1.98}, navy},
      {1, {0.97, 1.75}, white}}},
    // A shadow 18 points down and right of a red box from (1, 1) to (3, 2).
    {"ShapeShadow",
     onePage({Shape{ShapeKind::Rectangle, {1, 1, 2, 1}, {red, std::nullopt, ShadowStyle{navy, {18, 18}}}}}),
     1,
     612,
     792,
     {},
     {{1, {2, 1.5}, red}, {1, {3.12, 2.12}, navy}, {1, {1.12, 2.12}, white}, {1, {3.12, 1.1}, white}}},
    {"WordArt",
     onePage({zephyrWordArt()}),
     1,
     612,
     792,
     {},
     {{1, {3, 2.5}, red}, {1, {1.5, 2.9}, red}, {1, {5.06, 3.06}, navy}, {1, {0.95, 2.5}, white}, {1, {5.06, 1.5}, white}},
     4,
     {"Zephyr"}},
    // WordArt keeps its place in the drawing order among the shapes libmspub
    // draws: under a picture written after it, over one written before it.
    {"WordArtUnderALaterPicture",
     onePage({zephyrWordArt(), Picture{{1, 1, 4, 2}, PictureFormat::Png, quadrants(PictureFormat::Png)}}),
     1,
     612,
     792,
     {},
     {{1, {2, 2.5}, green}, {1, {4, 2.5}, yellow}}},
    {"WordArtOverAnEarlierPicture",
     onePage({Picture{{1, 1, 4, 2}, PictureFormat::Png, quadrants(PictureFormat::Png)}, zephyrWordArt()}),
     1,
     612,
     792,
     {},
     {{1, {2, 2.5}, red}, {1, {4, 2.5}, red}}},
    // Gradients from yellow to navy, painted in 64 bands: probes' colours are
    // those of the band they fall in.
    {"TopToBottomGradient",
     onePage({Shape{ShapeKind::Rectangle,
                    {1, 1, 4, 2},
                    {std::nullopt, std::nullopt, std::nullopt, Gradient{GradientKind::TopToBottom, yellow, navy}}}}),
     1,
     612,
     792,
     {},
     {{1, {3, 1.05}, Color{235, 204, 34}}, {1, {3, 2.95}, Color{36, 62, 102}}},
     6},
    // A negative focus puts the gradient's second colour (navy) at both ends
    // and its first (yellow) at -focus percent, as Publisher draws it.
    {"GradientWithNegativeFocus",
     onePage({Shape{ShapeKind::Rectangle,
                    {1, 1, 4, 2},
                    {std::nullopt, std::nullopt, std::nullopt, Gradient{GradientKind::TopToBottom, yellow, navy, -50}}}}),
     1,
     612,
     792,
     {},
     {{1, {3, 1.05}, Color{41, 66, 100}}, {1, {3, 2}, yellow}, {1, {3, 2.95}, Color{41, 66, 100}}},
     8},
    // A page's background fills the whole page, under its shapes: a colour,
    // or a gradient (here with a negative focus, as oiltank-poster's page).
    {"PageBackgroundColour",
     backgroundPage(ShapeStyle{yellow}),
     1,
     612,
     792,
     {},
     {{1, {0.1, 0.1}, yellow}, {1, {8.4, 10.9}, yellow}, {1, {2, 1.5}, red}}},
    {"PageBackgroundGradient",
     backgroundPage(ShapeStyle{std::nullopt, std::nullopt, std::nullopt, Gradient{GradientKind::TopToBottom, yellow, navy, -50}}),
     1,
     612,
     792,
     {},
     {{1, {4.25, 0.1}, Color{35, 61, 103}}, {1, {6, 5.5}, yellow}, {1, {4.25, 10.9}, Color{35, 61, 103}}, {1, {2, 1.5}, red}},
     8},
    // From the ellipse's outline (yellow) in to its centre (navy).
    {"GradientFromOutlineToCentre",
     onePage({Shape{ShapeKind::Ellipse,
                    {1, 1, 4, 2},
                    {std::nullopt, std::nullopt, std::nullopt, Gradient{GradientKind::OutlineToCentre, yellow, navy}}}}),
     1,
     612,
     792,
     {},
     {{1, {3, 2}, Color{33, 59, 103}}, {1, {1.1, 2}, Color{229, 200, 36}}, {1, {2, 2}, Color{134, 132, 69}}, {1, {1.15, 1.15}, white}},
     6},
    // From the box's edges (yellow) in to its top-left corner (navy).
    {"GradientFromEdgesToCorner",
     onePage({Shape{ShapeKind::Rectangle,
                    {1, 1, 4, 2},
                    {std::nullopt, std::nullopt, std::nullopt, Gradient{GradientKind::EdgesToTopLeft, yellow, navy}}}}),
     1,
     612,
     792,
     {},
     {{1, {1.05, 1.05}, Color{36, 62, 102}}, {1, {4.9, 2.9}, Color{235, 205, 34}}, {1, {3, 2}, Color{134, 132, 69}}},
     6},
    {"SelfCrossingPolygon",
     onePage({Polygon{pentagram({3, 3}, 1.5), {green, std::nullopt}}}),
     1,
     612,
     792,
     {},
     {{1, {3, 3}, green}, {1, {3, 1.8}, green}, {1, {1.6, 1.6}, white}}},
    {"PngPicture", picturePage(PictureFormat::Png), 1, 612, 792, {}, quadrantProbes()},
    // Tiled at 96 pixels an inch, the quadrants picture repeats every 1.67 by
    // 0.83 inches: blue and red again where one stretched copy is all red or blue.
    {"TiledPicture",
     onePage({Picture{{1, 1, 4, 2}, PictureFormat::Png, quadrants(PictureFormat::Png), PictureFill::Tile}}),
     1,
     612,
     792,
     {},
     {{1, {1.4, 1.2}, red}, {1, {2.2, 1.2}, blue}, {1, {3.2, 1.2}, red}, {1, {1.4, 2.1}, red}, {1, {5.5, 2}, white}}},
    // At three quarters brightness a picture is half veiled in white.
    {"WashedOutPicture",
     onePage({Picture{{1, 1, 4, 2}, PictureFormat::Png, quadrants(PictureFormat::Png), PictureFill::Stretch, 0.75}}),
     1,
     612,
     792,
     {},
     {{1, {2, 1.5}, Color{232, 144, 144}}, {1, {4, 2.5}, Color{248, 232, 144}}},
     6},
    // Recoloured dark green, each quadrant becomes a tint of green by its
    // lightness, from blue's (0.27, the darkest: green itself) to white's:
    // red (0.33) a dark tint, yellow (0.77) a light one. A JPEG too, which
    // must then be decoded rather than passed as it is.
    {"RecolouredPicture",
     onePage({recolouredQuadrants(PictureFormat::Png)}),
     1,
     612,
     792,
     {},
     {{1, {2, 1.5}, Color{21, 139, 21}}, {1, {4, 1.5}, Color{0, 128, 0}}, {1, {4, 2.5}, Color{176, 216, 176}}, {1, {5.5, 2}, white}},
     6},
    {"RecolouredJpegPicture",
     onePage({recolouredQuadrants(PictureFormat::Jpeg)}),
     1,
     612,
     792,
     {},
     {{1, {2, 1.5}, Color{21, 139, 21}}, {1, {4, 1.5}, Color{0, 128, 0}}, {1, {4, 2.5}, Color{176, 216, 176}}},
     16},
    // The picture's red pixels are left out: the navy box under it shows
    // through them, and only them.
    {"PictureWithTransparentColour",
     onePage({Shape{ShapeKind::Rectangle, {1, 1, 4, 2}, {navy, std::nullopt}}, quadrantsWithout(red)}),
     1,
     612,
     792,
     {},
     {{1, {2, 1.5}, navy}, {1, {4, 1.5}, blue}, {1, {2, 2.5}, green}, {1, {4, 2.5}, yellow}}},
    // Cropped to its right half and top half, the quadrants picture shows
    // only its blue quarter, stretched over the whole box.
    {"CroppedPicture",
     onePage({croppedQuadrants({1, 1, 4, 2}, {0.5, 0, 0, 0.5})}),
     1,
     612,
     792,
     {},
     {{1, {1.3, 1.2}, blue}, {1, {2, 2.5}, blue}, {1, {4.7, 2.8}, blue}, {1, {5.5, 2}, white}}},
    // A negative crop adds a blank margin: the picture keeps the box's left half.
    {"PictureCroppedOutward",
     onePage({croppedQuadrants({1, 1, 4, 2}, {0, 0, -1, 0})}),
     1,
     612,
     792,
     {},
     {{1, {1.5, 1.5}, red}, {1, {2.5, 1.5}, blue}, {1, {2.5, 2.5}, yellow}, {1, {4, 1.5}, white}, {1, {4, 2.5}, white}}},
    // One picture in two boxes, cropped differently: each box shows its own crop.
    {"OnePictureCroppedTwoWays",
     onePage({croppedQuadrants({1, 1, 2, 1}, {0.5, 0, 0, 0.5}), croppedQuadrants({1, 3, 2, 1}, {0, 0.5, 0.5, 0})}),
     1,
     612,
     792,
     {},
     {{1, {1.2, 1.2}, blue}, {1, {2.8, 1.8}, blue}, {1, {1.2, 3.2}, green}, {1, {2.8, 3.8}, green}}},
    // JPEG's compression moves colours a little, even inside flat blocks.
    {"JpegPicture", picturePage(PictureFormat::Jpeg), 1, 612, 792, {}, quadrantProbes(), 16},
};

std::string describe(Color colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

void PrintTo(const DrawingCase& drawingCase, std::ostream* stream)
{
    *stream << drawingCase.name;
}

class DrawingRoundTrip : public ::testing::TestWithParam<DrawingCase> { };

TEST_P(DrawingRoundTrip, PdfShowsWhatWasWritten)
{
    const DrawingCase& expected = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(expected.document, folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;

    const render::testing::PdfFacts facts = render::testing::factsOf(pdf.value());
    EXPECT_EQ(facts.pages, expected.pages);
    EXPECT_NEAR(facts.widthPoints, expected.widthPoints, 0.5);
    EXPECT_NEAR(facts.heightPoints, expected.heightPoints, 0.5);

    const std::vector<PlacedWord> words = wordsOf(pdf.value());
    for (const std::string& word : expected.words)
        EXPECT_FALSE(findWord(words, word).text.empty()) << "missing \"" << word << "\"";
    for (const std::string& word : expected.absentWords)
        EXPECT_TRUE(findWord(words, word).text.empty()) << "\"" << word << "\" drawn as text";

    for (const ColourProbe& probe : expected.probes) {
        const QImage page = renderedPage(pdf.value(), probe.page);
        ASSERT_FALSE(page.isNull()) << "page " << probe.page << " did not render";
        const Color actual = colourAt(page, probe.at);
        EXPECT_TRUE(closeTo(actual, probe.expected, expected.tolerance))
            << "page " << probe.page << " at (" << probe.at.x << ", " << probe.at.y << ") in: " << describe(actual) << " instead of "
            << describe(probe.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Features, DrawingRoundTrip, ::testing::ValuesIn(drawingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's words come back in their cells: the first row above the
// second, the columns from left to right, each word inside its cell.
TEST(TableRoundTrip, WordsSitInTheirCells)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::string> pdf = convertToPdf(tablePage(), folder.path().toStdString());
    ASSERT_TRUE(pdf.ok()) << pdf.error().description;
    const std::vector<PlacedWord> words = wordsOf(pdf.value());
    const std::vector<std::vector<std::string>> cells = {{"Apples", "Pears", "Plums"}, {"Cherries", "Quinces", "Figs"}};
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const PlacedWord word = findWord(words, cells[row][column]);
            ASSERT_FALSE(word.text.empty()) << "missing " << cells[row][column];
            // The table fills {1, 1, 4.5, 1} inches: cells 1.5 by 0.5 inches.
            const double cellLeft = 72 + 108.0 * column;
            const double cellTop = 72 + 36.0 * row;
            EXPECT_GE(word.left, cellLeft) << word.text;
            EXPECT_LE(word.right, cellLeft + 108) << word.text;
            EXPECT_GE(word.top, cellTop) << word.text;
            EXPECT_LE(word.bottom, cellTop + 36) << word.text;
        }
}

// Each cell's first word starts its margin's width in from the cell's left
// edge: the margins the file gives, or Publisher's default 0.1 inch without
// them.
TEST(TableRoundTrip, WordsKeepTheCellMargins)
{
    struct MarginCase {
        std::optional<CellMargins> margins;
        double leftInches;
    };
    for (const MarginCase& margins : {MarginCase{CellMargins{0.3, 0.05, 0.2, 0.05}, 0.3}, MarginCase{std::nullopt, 0.1}}) {
        Document document = tablePage();
        std::get<Table>(document.pages.front().elements.front()).cellMargins = margins.margins;
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const Result<std::string> pdf = convertToPdf(document, folder.path().toStdString());
        ASSERT_TRUE(pdf.ok()) << pdf.error().description;
        const std::vector<PlacedWord> words = wordsOf(pdf.value());
        const std::vector<std::string> firstColumn = {"Apples", "Cherries"}, secondColumn = {"Pears", "Quinces"};
        for (const auto& [column, cellWords] : {std::pair{0, firstColumn}, std::pair{1, secondColumn}})
            for (const std::string& text : cellWords) {
                const PlacedWord word = findWord(words, text);
                ASSERT_FALSE(word.text.empty()) << "missing " << text;
                // Letters start a little right of their origin.
                EXPECT_NEAR(word.left, 72 + 108.0 * column + margins.leftInches * 72 + 1, 1.5) << text;
            }
    }
}

} // namespace
} // namespace zentrope::roundtrip
