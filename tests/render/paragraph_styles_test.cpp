// Which spacings a paragraph takes from the Normal style: those it neither
// sets nor takes from a style it names, and only where libmspub gave none.
#include "render/paragraph_styles.h"

#include "render/property_reading.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

struct SpacingCase {
    const char* name;
    ParagraphSettings settings;
    bool hasOwnMarginBottom; // libmspub gave the paragraph 0.1 inch after
    NormalSpacing normal;
    double expectedLineHeight; // a percentage as a fraction; 0: none
    double expectedMarginTop;
    double expectedMarginBottom;
};

const NormalSpacing normalSpacing{1.19, std::nullopt, 0.05, 1.0 / 12};

const SpacingCase spacingCases[] = {
    {"SetsNothing", {}, false, normalSpacing, 1.19, 0.05, 1.0 / 12},
    {"NamesAStyle", {true, false, false, false}, false, normalSpacing, 0, 0, 0},
    {"SetsItsLineSpacing", {false, true, false, false}, false, normalSpacing, 0, 0.05, 1.0 / 12},
    {"SetsItsSpaceAfter", {false, false, false, true}, false, normalSpacing, 1.19, 0.05, 0},
    {"KeepsWhatLibmspubGave", {}, true, normalSpacing, 1.19, 0.05, 0.1},
    {"SingleSpacedNormal", {}, false, NormalSpacing{1.0, std::nullopt, 0, 0}, 0, 0, 0},
};

class AddNormalSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(AddNormalSpacing, FillsOnlyWhatTheParagraphLeavesOpen)
{
    const SpacingCase& spacing = GetParam();
    librevenge::RVNGPropertyList paragraph;
    if (spacing.hasOwnMarginBottom)
        paragraph.insert("fo:margin-bottom", 0.1);
    addNormalSpacing(paragraph, spacing.settings, spacing.normal);
    const librevenge::RVNGProperty* lineHeight = paragraph["fo:line-height"];
    if (spacing.expectedLineHeight == 0) {
        EXPECT_EQ(lineHeight, nullptr);
    } else {
        ASSERT_NE(lineHeight, nullptr);
        EXPECT_EQ(lineHeight->getUnit(), librevenge::RVNG_PERCENT);
        EXPECT_DOUBLE_EQ(lineHeight->getDouble(), spacing.expectedLineHeight);
    }
    EXPECT_DOUBLE_EQ(lengthInInches(paragraph, "fo:margin-top", 0), spacing.expectedMarginTop);
    EXPECT_DOUBLE_EQ(lengthInInches(paragraph, "fo:margin-bottom", 0), spacing.expectedMarginBottom);
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, AddNormalSpacing, ::testing::ValuesIn(spacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Normal style with a fixed line height gives the paragraph that height.
TEST(AddNormalSpacingInPoints, GivesAFixedLineHeight)
{
    librevenge::RVNGPropertyList paragraph;
    addNormalSpacing(paragraph, {}, NormalSpacing{std::nullopt, 15.0, 0, 0});
    ASSERT_NE(paragraph["fo:line-height"], nullptr);
    EXPECT_DOUBLE_EQ(lengthInInches(paragraph, "fo:line-height", 0) * 72, 15.0);
}

// A story is found by its box's size, and only when the size names one story.
TEST(ParagraphsOfBox, FindsTheOneStoryOfTheSize)
{
    ParagraphStyles styles;
    styles.stories[7] = {ParagraphSettings{}, ParagraphSettings{true, false, false, false}};
    styles.stories[8] = {ParagraphSettings{}};
    const std::map<std::uint32_t, BoxSize> boxes = {{7, {2, 3}}, {8, {4, 1}}, {9, {4, 1}}};
    const std::vector<ParagraphSettings>* found = paragraphsOfBox(styles, boxes, 2.004, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size(), 2U);
    EXPECT_EQ(paragraphsOfBox(styles, boxes, 4, 1), nullptr) << "two stories have boxes of the size";
    EXPECT_EQ(paragraphsOfBox(styles, boxes, 5, 5), nullptr) << "no box has the size";
}

// A stream too short for its index, or an index block that runs past the
// end, gives no styles.
TEST(ReadParagraphStyles, DamagedStreamGivesNone)
{
    EXPECT_FALSE(readParagraphStyles(Bytes{0, 1, 2, 3}).has_value());
    Bytes truncated(0x18 + 8, 0);
    truncated[0x18 + 2] = 1; // one entry, which the stream does not hold
    for (int index = 0; index < 4; ++index)
        truncated[0x18 + 4 + index] = 0xFF;
    EXPECT_FALSE(readParagraphStyles(truncated).has_value());
}

} // namespace
} // namespace zentrope::render
