// WordArt joined to libmspub's calls by the drawing order, made into a
// drawing call, and laid out stretched over its box.
#include "render/joining/insert_word_art.h"
#include "render/joining/shape_keys.h"
#include "render/model/property_reading.h"
#include "render/text/word_art_layout.h"

#include "pubformat/escher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrope::render {
namespace {

constexpr double emuPerInch = 914400;

// WordArt of shape 7, an inch wide and two high, its top-left corner at
// the page's centre.
WordArt wordArt(std::vector<std::u16string> lines = {u"Fluid", u"Card"})
{
    WordArt art;
    art.sequenceNumber = 7;
    art.kind = pubformat::escher::PlainTextKind;
    art.placement = {0, 0, emuPerInch, 2 * emuPerInch};
    art.lines = std::move(lines);
    art.fontFamily = u"Arial";
    art.fillColor = "#c02020";
    art.line = WordArtStroke{"#203040", 1.5};
    art.shadow = WordArtShadow{"#808080", 0.5, 3, -6};
    return art;
}

DrawingCall keyedText(std::uint32_t shape)
{
    librevenge::RVNGPropertyList properties;
    properties.insert(shapeKeyProperty, static_cast<int>(shape));
    return {DrawingCallKind::StartTextObject, properties, {}};
}

// A page of two text boxes, shapes 5 and 9, each a start and an end.
SpooledDocument pageOfTwoBoxes()
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    for (const std::uint32_t shape : {5u, 9u}) {
        document.append(keyedText(shape));
        document.append({DrawingCallKind::EndTextObject, {}, {}});
    }
    return document;
}

struct PlaceCase {
    const char* name;
    std::vector<std::vector<std::uint32_t>> pageOrders;
    // Where the WordArt call lands among the page's calls; nothing where it
    // is left out.
    std::optional<std::size_t> index;
};

class InsertWordArt : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(InsertWordArt, GoesWhereTheDrawingOrderPutsIt)
{
    const PlaceCase& test = GetParam();
    SpooledDocument document = pageOfTwoBoxes();
    std::vector<DrawnPage> order;
    for (const auto& shapes : test.pageOrders)
        order.push_back(DrawnPage{1, {}, {}, {}, shapes});
    insertWordArt(document, order, {wordArt()});
    const std::vector<DrawingCall>& calls = document.page(0).calls;
    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < calls.size(); ++index)
        if (calls[index].kind == DrawingCallKind::DrawWordArt) {
            EXPECT_FALSE(found) << "drawn twice";
            found = index;
            EXPECT_EQ(shapeKeyOf(calls[index]), 7u);
        }
    EXPECT_EQ(found, test.index);
    EXPECT_EQ(calls.size(), test.index ? 5u : 4u);
}

INSTANTIATE_TEST_SUITE_P(Orders, InsertWordArt,
                         ::testing::Values(PlaceCase{"BetweenTheBoxes", {{5, 7, 9}}, 2}, PlaceCase{"UnderEveryBox", {{7, 5, 9}}, 0},
                                           PlaceCase{"OverEveryBox", {{5, 9, 7}}, 4},
                                           // Shapes libmspub draws nothing for count only by their place.
                                           PlaceCase{"AmongShapesWithoutCalls", {{3, 5, 6, 7, 8, 9}}, 2},
                                           PlaceCase{"NotOnThePage", {{5, 9}}, std::nullopt},
                                           // A page whose keyed calls name a shape its order lacks is
                                           // not the file's page.
                                           PlaceCase{"PageOfOtherShapes", {{5, 7, 11}}, std::nullopt},
                                           PlaceCase{"PageCountsDiffer", {{5, 7, 9}, {5, 7, 9}}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WordArtCall, PlacesTheBoxFromThePageCentreAndCarriesTheStyle)
{
    const DrawingCall call = wordArtCall(wordArt(), 8.5, 11);
    EXPECT_EQ(call.kind, DrawingCallKind::DrawWordArt);
    EXPECT_EQ(std::string(call.text.cstr()), "Fluid\nCard");
    EXPECT_DOUBLE_EQ(lengthInInches(call.properties, "svg:x", 0), 4.25);
    EXPECT_DOUBLE_EQ(lengthInInches(call.properties, "svg:y", 0), 5.5);
    EXPECT_DOUBLE_EQ(lengthInInches(call.properties, "svg:width", 0), 1);
    EXPECT_DOUBLE_EQ(lengthInInches(call.properties, "svg:height", 0), 2);
    EXPECT_EQ(textValue(call.properties, "style:font-name"), "Arial");
    EXPECT_EQ(textValue(call.properties, "draw:fill"), "solid");
    EXPECT_EQ(textValue(call.properties, "draw:fill-color"), "#c02020");
    EXPECT_EQ(textValue(call.properties, "draw:stroke"), "solid");
    EXPECT_DOUBLE_EQ(lengthInInches(call.properties, "svg:stroke-width", 0), 1.5 / 72);
    EXPECT_EQ(textValue(call.properties, "draw:shadow"), "visible");
    EXPECT_DOUBLE_EQ(fractionValue(call.properties, "draw:shadow-opacity", 1), 0.5);
    EXPECT_DOUBLE_EQ(lengthInInches(call.properties, "draw:shadow-offset-y", 0), -6.0 / 72);

    WordArt plain = wordArt();
    plain.fillColor.reset();
    plain.line.reset();
    plain.shadow.reset();
    const DrawingCall bare = wordArtCall(plain, 8.5, 11);
    EXPECT_EQ(textValue(bare.properties, "draw:fill"), "none");
    EXPECT_EQ(textValue(bare.properties, "draw:stroke"), "none");
    EXPECT_FALSE(bare.properties["draw:shadow"]);
}

// Each line's letters take the box's width and an equal share of its
// height; an empty line keeps its share.
TEST(LayOutWordArt, StretchesEachLineOverItsShareOfTheBox)
{
    const std::vector<WordArtLine> lines = layOutWordArt(wordArtCall(wordArt({u"Fluid", u"", u"Card"}), 8.5, 11));
    ASSERT_EQ(lines.size(), 2u);
    const double share = 2.0 / 3;
    for (const auto& [line, top] : {std::pair{&lines[0], 5.5}, std::pair{&lines[1], 5.5 + 2 * share}}) {
        const QRectF extent = line->outline.boundingRect();
        EXPECT_NEAR(extent.left(), 4.25, 1e-6) << line->text.toStdString();
        EXPECT_NEAR(extent.width(), 1, 1e-6) << line->text.toStdString();
        EXPECT_NEAR(extent.top(), top, 1e-6) << line->text.toStdString();
        EXPECT_NEAR(extent.height(), share, 1e-6) << line->text.toStdString();
    }
    EXPECT_EQ(lines[1].text, "Card");
}

TEST(LayOutWordArt, LaysOutNothingWithoutABoxOrLetters)
{
    WordArt flat = wordArt();
    flat.placement.bottom = flat.placement.top;
    EXPECT_TRUE(layOutWordArt(wordArtCall(flat, 8.5, 11)).empty());
    EXPECT_TRUE(layOutWordArt(wordArtCall(wordArt({u"   "}), 8.5, 11)).empty());
}

} // namespace
} // namespace zentrope::render
