// Each reading of ours reaches the shape or story the file ties it to. Every
// document here is one where a resemblance would pick another: two boxes of
// one size with different settings, two paragraphs of the same letters with
// different spacing, a '#' typed beside a page-number field, two boxes at
// the same place on two pages, and two tables of one grid or two copies of a
// picture on pages listed in another order than they were made.
#include "render/joining/publisher_reader.h"
#include "render/model/property_reading.h"
#include "render/readers/text_wrap.h"

#include "mkpub/contents_stream.h"
#include "mkpub/document.h"
#include "mkpub/escher_stream.h"
#include "mkpub/layout.h"
#include "mkpub/writer.h"
#include "pubformat/text.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace zentrope::render {
namespace {

using mkpub::Box;
using mkpub::Document;
using mkpub::Page;
using mkpub::TextBox;

SpooledDocument readWritten(const Document& written)
{
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const std::string path = folder.filePath("keys.pub").toStdString();
    const Status wrote = mkpub::writeDocument(written, path);
    EXPECT_TRUE(wrote.ok()) << wrote.error().description;
    Result<SpooledDocument> read = readPublisherDocument(path);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().description);
    return read.ok() ? std::move(read.value()) : SpooledDocument{};
}

// The calls of kind on every page, in order; they live as long as document.
std::vector<const DrawingCall*> callsOf(const SpooledDocument& document, DrawingCallKind kind)
{
    std::vector<const DrawingCall*> calls;
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (const DrawingCall& call : document.page(page).calls)
            if (call.kind == kind)
                calls.push_back(&call);
    return calls;
}

mkpub::Paragraph paragraph(const std::string& text)
{
    return mkpub::makeParagraph(mkpub::Run{text, "Arial", 12});
}

TEST(ShapeKeys, HyphenationFollowsTheStoryNotTheBoxSize)
{
    TextBox hyphenated{{1, 1, 2, 3}, {paragraph("Hyphenated")}}, plain{{4, 1, 2, 3}, {paragraph("Plain")}};
    hyphenated.hyphenate = true;
    hyphenated.hyphenationZoneInches = 0.05;
    Document written;
    written.pages.push_back(Page{{hyphenated, plain}});
    const SpooledDocument read = readWritten(written);
    const auto starts = callsOf(read, DrawingCallKind::StartTextObject);
    ASSERT_EQ(starts.size(), 2U);
    ASSERT_NE(starts[0]->properties[hyphenateProperty], nullptr);
    EXPECT_NEAR(starts[0]->properties[hyphenationZoneProperty]->getDouble(), 0.05, 1e-6);
    EXPECT_EQ(starts[1]->properties[hyphenateProperty], nullptr);
}

TEST(ShapeKeys, ParagraphSpacingFollowsTheStoryNotTheLetters)
{
    mkpub::Paragraph spaced = paragraph("References"), tight = paragraph("References");
    spaced.spacing.afterPoints = 18;
    tight.spacing.lines = 2;
    Document written;
    written.pages.push_back(Page{{TextBox{{1, 1, 3, 1}, {spaced}}, TextBox{{1, 3, 3, 1}, {tight}}}});
    const SpooledDocument read = readWritten(written);
    const auto paragraphs = callsOf(read, DrawingCallKind::OpenParagraph);
    ASSERT_EQ(paragraphs.size(), 2U);
    ASSERT_NE(paragraphs[0]->properties["fo:margin-bottom"], nullptr);
    EXPECT_NEAR(paragraphs[0]->properties["fo:margin-bottom"]->getDouble(), 0.25, 1e-6);
    EXPECT_EQ(paragraphs[0]->properties["fo:line-height"], nullptr);
    EXPECT_EQ(paragraphs[1]->properties["fo:margin-bottom"], nullptr);
    ASSERT_NE(paragraphs[1]->properties["fo:line-height"], nullptr);
    EXPECT_DOUBLE_EQ(paragraphs[1]->properties["fo:line-height"]->getDouble(), 2.0);
}

// A box with the page-number field and a box whose text is the same
// characters, its '#' typed: only the field becomes the page number.
TEST(ShapeKeys, PageNumbersFollowTheStoryNotTheCharacters)
{
    Document written;
    written.pages.push_back(
        Page{{TextBox{{1, 1, 3, 1}, {paragraph("Page " + mkpub::pageNumberFieldText())}}, TextBox{{1, 3, 3, 1}, {paragraph("Page #")}}}});
    const SpooledDocument read = readWritten(written);
    QString shown;
    for (const DrawingCall* call : callsOf(read, DrawingCallKind::InsertText))
        shown += QString::fromUtf8(call->text.cstr());
    const QString field = QString(QChar(pubformat::pageNumberField));
    EXPECT_EQ(shown.count(field), 1) << shown.toStdString();
    EXPECT_EQ(shown.count('#'), 1) << shown.toStdString();
    EXPECT_LT(shown.indexOf(field), shown.indexOf('#')) << "the field is the first box's";
}

TEST(ShapeKeys, InlineObjectsFollowTheStoryNotTheBoxSize)
{
    TextBox holder{{1, 1, 2, 3}, {paragraph("Before " + mkpub::inlineObjectText() + " after")}};
    holder.inlineObjects.push_back(mkpub::InlineObject{0.5, 0.5, {}});
    Document written;
    written.pages.push_back(Page{{holder, TextBox{{4, 1, 2, 3}, {paragraph("No object")}}}});
    const SpooledDocument read = readWritten(written);
    const auto starts = callsOf(read, DrawingCallKind::StartTextObject);
    ASSERT_EQ(starts.size(), 2U);
    const librevenge::RVNGPropertyListVector* rooms = starts[0]->properties.child(inlineObjectsProperty);
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(rooms->count(), 1U);
    EXPECT_EQ(starts[1]->properties.child(inlineObjectsProperty), nullptr);
}

std::vector<std::uint8_t> pngOf(QColor color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {buffer.data().begin(), buffer.data().end()};
}

// Two boxes at one place on two pages; only the first page's has a picture
// laid over it that the text flows around.
TEST(ShapeKeys, TextWrapFollowsTheBoxNotItsPlace)
{
    mkpub::Picture picture(Box{1, 1.5, 1, 1}, mkpub::PictureFormat::Png, pngOf(Qt::gray));
    picture.textFlowsAround = true;
    Document written;
    written.pages.push_back(Page{{TextBox{{1, 1, 4, 3}, {paragraph("Around")}}, picture}});
    written.pages.push_back(Page{{TextBox{{1, 1, 4, 3}, {paragraph("Across")}}}});
    const SpooledDocument read = readWritten(written);
    const auto starts = callsOf(read, DrawingCallKind::StartTextObject);
    ASSERT_EQ(starts.size(), 2U);
    EXPECT_NE(starts[0]->properties.child(wrapAroundProperty), nullptr);
    EXPECT_EQ(starts[1]->properties.child(wrapAroundProperty), nullptr);
}

// Two tables of one grid, on pages listed the other way round: each keeps
// its own cell fill.
TEST(ShapeKeys, TableFormattingFollowsTheTableNotItsGrid)
{
    Document written;
    for (const mkpub::Color fill : {mkpub::Color{255, 0, 0}, mkpub::Color{0, 0, 255}}) {
        mkpub::Table table;
        table.box = {1, 1, 2, 1};
        table.rows = {{{paragraph("Cell")}}};
        table.fills = {{fill}};
        written.pages.push_back(Page{{table}});
    }
    written.pageOrder = {1, 0};
    const SpooledDocument read = readWritten(written);
    const auto cells = callsOf(read, DrawingCallKind::OpenTableCell);
    ASSERT_EQ(cells.size(), 2U);
    ASSERT_NE(cells[0]->properties["fo:background-color"], nullptr);
    EXPECT_STREQ(cells[0]->properties["fo:background-color"]->getStr().cstr(), "#0000ff");
    ASSERT_NE(cells[1]->properties["fo:background-color"], nullptr);
    EXPECT_STREQ(cells[1]->properties["fo:background-color"]->getStr().cstr(), "#ff0000");
}

// One picture cropped two ways (the file keeps one copy of it), on pages
// listed the other way round: each use keeps its own shape's crop.
TEST(ShapeKeys, CropsFollowTheShapeNotThePicture)
{
    Document written;
    for (const double left : {0.25, 0.5}) {
        mkpub::Picture picture(Box{1, 1, 2, 2}, mkpub::PictureFormat::Png, pngOf(Qt::darkGreen));
        picture.crop.left = left;
        written.pages.push_back(Page{{picture}});
    }
    written.pageOrder = {1, 0};
    std::vector<double> crops;
    const SpooledDocument read = readWritten(written);
    for (const DrawingCall* style : callsOf(read, DrawingCallKind::SetStyle))
        if (const librevenge::RVNGProperty* crop = style->properties[cropLeftProperty])
            crops.push_back(crop->getDouble());
    ASSERT_EQ(crops.size(), 2U);
    EXPECT_NEAR(crops[0], 0.5, 1e-4);
    EXPECT_NEAR(crops[1], 0.25, 1e-4);
}

// One picture recoloured and brightened two ways, on pages listed the other
// way round: each use keeps its own shape's adjustments, its palette-free
// colour named as the PDF paints it.
TEST(ShapeKeys, AdjustmentsFollowTheShapeNotThePicture)
{
    Document written;
    for (const auto& [recolor, brightness] :
         {std::pair{mkpub::Color{0xFF, 0xC0, 0x00}, 0.75}, std::pair{mkpub::Color{0x00, 0x00, 0xFF}, 0.5}}) {
        mkpub::Picture picture(Box{1, 1, 2, 2}, mkpub::PictureFormat::Png, pngOf(Qt::darkGreen));
        picture.recolor = recolor;
        picture.brightness = brightness;
        written.pages.push_back(Page{{picture}});
    }
    written.pageOrder = {1, 0};
    std::vector<std::string> recolors;
    std::vector<double> brightness;
    const SpooledDocument read = readWritten(written);
    for (const DrawingCall* style : callsOf(read, DrawingCallKind::SetStyle))
        if (const librevenge::RVNGProperty* recolor = style->properties[pictureRecolorProperty]) {
            recolors.push_back(recolor->getStr().cstr());
            ASSERT_NE(style->properties[pictureBrightnessProperty], nullptr);
            brightness.push_back(style->properties[pictureBrightnessProperty]->getDouble());
        }
    EXPECT_EQ(recolors, (std::vector<std::string>{"#0000ff", "#ffc000"}));
    ASSERT_EQ(brightness.size(), 2U);
    EXPECT_NEAR(brightness[0], 0, 1e-4);
    EXPECT_NEAR(brightness[1], 0.5, 1e-4);
}

// A page's background gradient and a shape's, with different focus, and a
// gradient without one on the next page: each style call gets its own
// shape's focus, the last none.
TEST(ShapeKeys, GradientFocusFollowsItsShape)
{
    const auto gradient = [](int focus) {
        return mkpub::ShapeStyle{std::nullopt, std::nullopt, std::nullopt,
                                 mkpub::Gradient{mkpub::GradientKind::TopToBottom, {0xFF, 0xFF, 0xFF}, {0xD6, 0x99, 0xAD}, focus}};
    };
    Document written;
    Page first{{mkpub::Shape{mkpub::ShapeKind::Rectangle, Box{1, 1, 2, 2}, gradient(-25)}}};
    first.background = gradient(-50);
    written.pages.push_back(first);
    written.pages.push_back(Page{{mkpub::Shape{mkpub::ShapeKind::Rectangle, Box{1, 1, 2, 2}, gradient(0)}}});
    std::vector<std::optional<int>> focus;
    const SpooledDocument read = readWritten(written);
    for (const DrawingCall* style : callsOf(read, DrawingCallKind::SetStyle))
        if (textValue(style->properties, "draw:fill") == QLatin1String("gradient")) {
            const librevenge::RVNGProperty* value = style->properties[fillFocusProperty];
            focus.push_back(value ? std::optional(value->getInt()) : std::nullopt);
        }
    EXPECT_EQ(focus, (std::vector<std::optional<int>>{-50, -25, std::nullopt}));
}

// How far text keeps from a picture it flows around: the picture's own
// distance where the file gives one, else the format's default 0.04 in.
TEST(TextWraps, DistanceIsTheShapesOwnOrTheDefault)
{
    for (const auto& [distance, expected] : {std::pair{std::optional(0.25), 0.25}, std::pair{std::optional<double>(), 0.04}}) {
        mkpub::Picture picture(Box{1, 1.5, 1, 1}, mkpub::PictureFormat::Png, pngOf(Qt::gray));
        picture.textFlowsAround = true;
        picture.wrapDistanceInches = distance;
        Document written;
        written.pages.push_back(Page{{TextBox{{1, 1, 4, 3}, {paragraph("Around")}}, picture}});
        const mkpub::Layout layout = mkpub::layOut(written);
        const TextWraps wraps
            = readTextWraps(mkpub::makeContentsStream(written, layout), mkpub::makeEscherStreams(written, layout).drawing);
        ASSERT_EQ(wraps.size(), 1U);
        ASSERT_EQ(wraps.begin()->second.size(), 1U);
        const WrapObstacle& obstacle = wraps.begin()->second.front();
        EXPECT_NEAR(obstacle.bounds.width, 1 + 2 * expected, 1e-4);
        EXPECT_NEAR(obstacle.bounds.height, 1 + 2 * expected, 1e-4);
        EXPECT_TRUE(obstacle.wholeLine);
    }
}

// A text box laid over the top of another names no wrap style, as Publisher
// writes text boxes; a picture over its middle asks for square wrapping. The
// lower box's text keeps out of both: of the text box's bare rectangle and
// only above each line's baseline, of the picture's at the default distance
// and whole lines. Positions are from the page's centre (8.5 x 11 in).
TEST(TextWraps, TextBoxesWithoutAWrapStyleKeepTheirRectangleAndLetDescentsPass)
{
    mkpub::Picture picture(Box{1, 2, 1, 1}, mkpub::PictureFormat::Png, pngOf(Qt::gray));
    picture.textFlowsAround = true;
    Document written;
    written.pages.push_back(Page{{TextBox{{1, 1, 4, 3}, {paragraph("Below")}}, TextBox{{1, 0.8, 4, 0.5}, {paragraph("Over")}}, picture}});
    const mkpub::Layout layout = mkpub::layOut(written);
    const TextWraps wraps = readTextWraps(mkpub::makeContentsStream(written, layout), mkpub::makeEscherStreams(written, layout).drawing);
    ASSERT_EQ(wraps.size(), 1U);
    const std::vector<WrapObstacle>& obstacles = wraps.begin()->second;
    ASSERT_EQ(obstacles.size(), 2U);
    struct Expected {
        double x, y, width, height;
        bool wholeLine;
    };
    const Expected expected[] = {{-3.25, -4.7, 4, 0.5, false}, {-3.29, -3.54, 1.08, 1.08, true}};
    for (std::size_t index = 0; index < obstacles.size(); ++index) {
        const PageRect& bounds = obstacles[index].bounds;
        EXPECT_NEAR(bounds.x, expected[index].x, 1e-4) << index;
        EXPECT_NEAR(bounds.y, expected[index].y, 1e-4) << index;
        EXPECT_NEAR(bounds.width, expected[index].width, 1e-4) << index;
        EXPECT_NEAR(bounds.height, expected[index].height, 1e-4) << index;
        EXPECT_EQ(obstacles[index].wholeLine, expected[index].wholeLine) << index;
    }
}

} // namespace
} // namespace zentrope::render
