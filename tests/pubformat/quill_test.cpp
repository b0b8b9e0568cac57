// Line spacing as a paragraph's record gives it, in both of its units, and
// the value our writer stores for a spacing in lines; the headings style
// kinds stand for, and the kinds our writer stores for headings.
#include "pubformat/quill.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrope::pubformat {
namespace {

struct SpacingCase {
    const char* name;
    std::uint32_t value;
    std::optional<double> amount;
    bool inPoints = false;
};

class LineSpacingOf : public ::testing::TestWithParam<SpacingCase> { };

TEST_P(LineSpacingOf, ReadsTheUnitTheLowBitsSay)
{
    const SpacingCase& test = GetParam();
    const auto spacing = lineSpacingOf(test.value);
    ASSERT_EQ(spacing.has_value(), test.amount.has_value());
    if (!spacing)
        return;
    EXPECT_DOUBLE_EQ(spacing->amount, *test.amount);
    EXPECT_EQ(spacing->inPoints, test.inPoints);
}

INSTANTIATE_TEST_SUITE_P(Units, LineSpacingOf,
                         ::testing::Values(
                             // Eighths of an EMU: 12 pt is 152400 EMU, 1219200 eighths.
                             SpacingCase{"TwelvePoints", 1219200 + 1, 12.0, true}, SpacingCase{"ZeroPoints", 1, 0.0, true},
                             SpacingCase{"SingleSpacing", 1219200 + 2, 1.0}, SpacingCase{"OneAndAHalfLines", 1828800 + 2, 1.5},
                             // Bit 0 decides when both are set.
                             SpacingCase{"BothBits", 1219200 + 3, (1219200 + 2) / 8.0 / emuPerInch * 72.0, true},
                             SpacingCase{"NeitherBit", 1219200, std::nullopt}, SpacingCase{"Zero", 0, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineSpacingValue, ReadsBackAsTheLinesWritten)
{
    for (const double lines : {0.5, 1.0, 1.15, 2.0, 3.75}) {
        const auto spacing = lineSpacingOf(lineSpacingValue(lines));
        ASSERT_TRUE(spacing);
        EXPECT_FALSE(spacing->inPoints);
        EXPECT_NEAR(spacing->amount, lines, 1.0 / singleLineSpacing) << lines;
    }
}

TEST(HeadingOfStyleKind, TagsWordsFirstSixHeadingsOnly)
{
    const struct {
        std::int32_t kind;
        int heading;
    } cases[] = {{-1, 0}, {-2, 1}, {-4, 3}, {-7, 6}, {-8, 0}, {-10, 0}, {-35, 0}, {0, 0}, {2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(headingOfStyleKind(c.kind), c.heading) << "kind " << c.kind;
    EXPECT_EQ(styleKindOfBuiltInStyle(normalTextStyle), -1);
}

TEST(StyleKindOfHeading, ReadsBackAsTheHeadingWritten)
{
    for (int heading = 1; heading <= 6; ++heading)
        EXPECT_EQ(headingOfStyleKind(styleKindOfHeading(heading)), heading);
    // Headings 7 to 9 are stored, and read as body text.
    for (int heading = 7; heading <= deepestWordHeading; ++heading)
        EXPECT_EQ(headingOfStyleKind(styleKindOfHeading(heading)), 0);
}

} // namespace
} // namespace zentrope::pubformat
