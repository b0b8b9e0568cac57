// A paragraph's properties taken from its own records, then its style's;
// the style of index 0's only for a paragraph that names no style of the
// sheet.
#include "render/readers/style_chain.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrope::render {
namespace {

struct Records {
    std::optional<std::uint32_t> styleIndex = {}, size = {}, numbering = {}, bullet = {};
};

// Style 0 gives every property; style 1 a size and a numbering without a
// bullet; style 2 nothing.
const std::vector<Records> styles{{.size = 10, .numbering = 1, .bullet = 0xB7}, {.size = 20, .numbering = 2}, {}};

struct ChainCase {
    const char* name;
    Records own;
    std::optional<std::uint32_t> size;
    // The bullet of the records the numbering is taken from.
    std::optional<std::uint32_t> bulletWithTheNumbering;
};

class StyleChainPicks : public ::testing::TestWithParam<ChainCase> { };

TEST_P(StyleChainPicks, TheFirstRecordsThatHoldTheProperty)
{
    const ChainCase& test = GetParam();
    const StyleChain<Records> chain(test.own, test.own.styleIndex, styles);
    EXPECT_EQ(chain(&Records::size), test.size);
    EXPECT_EQ(chain.recordsHolding(&Records::numbering).bullet, test.bulletWithTheNumbering);
}

INSTANTIATE_TEST_SUITE_P(Chains, StyleChainPicks,
                         ::testing::Values(ChainCase{"OwnFirst", {.styleIndex = 1, .size = 5, .numbering = 3, .bullet = 0x2A}, 5, 0x2A},
                                           ChainCase{"ThenTheStyle", {.styleIndex = 1}, 20, std::nullopt},
                                           // Style 2 sets nothing, and style 0 does not fill it in.
                                           ChainCase{"NamedStyleEndsTheChain", {.styleIndex = 2}, std::nullopt, std::nullopt},
                                           ChainCase{"NoStyleNamed", {}, 10, 0xB7},
                                           // A style the sheet lacks stands for none: style 0 gives.
                                           ChainCase{"StyleNotInTheSheet", {.styleIndex = 7}, 10, 0xB7},
                                           // Own numbering without a bullet keeps its own (no) bullet.
                                           ChainCase{"OwnNumberingWithoutBullet", {.styleIndex = 0, .numbering = 4}, 10, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StyleChainWithoutStyles, TakesOnlyTheOwnRecords)
{
    const Records own{.numbering = 3};
    const StyleChain<Records> chain(own, 0, {});
    EXPECT_EQ(chain(&Records::size), std::nullopt);
    EXPECT_EQ(chain(&Records::numbering), 3u);
    EXPECT_EQ(&chain.recordsHolding(&Records::numbering), &own);
}

} // namespace
} // namespace zentrope::render
