// Which text boxes are hyphenated, and within which zone: a story's settings
// are tied to its box by the box's size; without a size that matches, only a
// document whose every story is hyphenated hyphenates the box. Where several
// stories count, the widest zone, which hyphenates least, is taken.
#include "render/readers/story_frames.h"

#include "mkpub/layout.h"
#include "mkpub/quill_stream.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentrope::render {
namespace {

struct HyphenationCase {
    const char* name;
    std::vector<StoryFrame> frames;
    std::optional<double> expectedZone; // for a 2 x 3 inch box; nothing: not hyphenated
};

const HyphenationCase hyphenationCases[] = {
    {"MatchingStoryOn", {{2, 3, true, 0.25}, {4, 1, false, 0.25}}, 0.25},
    {"MatchingStoryOff", {{2, 3, false, 0.25}, {4, 1, true, 0.25}}, std::nullopt},
    {"MatchingStoriesDisagree", {{2, 3, true, 0.25}, {2.004, 3, false, 0.25}}, std::nullopt},
    {"WithinRounding", {{2.005, 2.995, true, 0.25}, {4, 1, false, 0.25}}, 0.25},
    {"MatchingStoryHasItsOwnZone", {{2, 3, true, 0.1}, {4, 1, true, 0.5}}, 0.1},
    {"MatchingStoriesTakeTheWiderZone", {{2, 3, true, 0.1}, {2, 3, true, 0.3}, {4, 1, true, 0.5}}, 0.3},
    {"NoMatchEveryStoryOn", {{4, 1, true, 0.25}, {5, 2, true, 0.4}}, 0.4},
    {"NoMatchSomeStoryOff", {{4, 1, true, 0.25}, {5, 2, false, 0.25}}, std::nullopt},
    {"NoStories", {}, std::nullopt},
};

class HyphenationZoneOf : public ::testing::TestWithParam<HyphenationCase> { };

TEST_P(HyphenationZoneOf, FollowsTheStoriesOfTheBoxSize)
{
    const std::optional<double> zone = hyphenationZoneOf(GetParam().frames, 2, 3);
    ASSERT_EQ(zone.has_value(), GetParam().expectedZone.has_value());
    if (zone) {
        EXPECT_DOUBLE_EQ(*zone, *GetParam().expectedZone);
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, HyphenationZoneOf, ::testing::ValuesIn(hyphenationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each story's flag, zone and size as the writer puts them in the stream.
TEST(ReadStoryFrames, ReadsEachStorysHyphenationAndZone)
{
    mkpub::TextBox narrow{{1, 1, 2, 3}, {}}, wide{{1, 5, 6, 1.5}, {}};
    narrow.hyphenate = true;
    narrow.hyphenationZoneInches = 0.05;
    wide.hyphenationZoneInches = 0.75;
    mkpub::Document document;
    document.pages.push_back(mkpub::Page{{narrow, wide}});
    const Result<std::vector<std::uint8_t>> stream = mkpub::makeQuillStream(mkpub::layOut(document));
    ASSERT_TRUE(stream.ok()) << stream.error().description;
    const std::vector<StoryFrame> frames = readStoryFrames(stream.value());
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_TRUE(frames[0].hyphenated);
    EXPECT_NEAR(frames[0].hyphenationZoneInches, 0.05, 1e-6);
    EXPECT_NEAR(frames[0].widthInches, 2, 1e-6);
    EXPECT_FALSE(frames[1].hyphenated);
    EXPECT_NEAR(frames[1].hyphenationZoneInches, 0.75, 1e-6);
    EXPECT_NEAR(frames[1].heightInches, 1.5, 1e-6);
}

// A stream too short for its index, or without the chunk, gives no settings.
TEST(ReadStoryFrames, DamagedOrMissingChunkGivesNone)
{
    EXPECT_TRUE(readStoryFrames(Bytes{0, 1, 2, 3}).empty());

    // An index block at 0x18 that claims one entry but ends before it.
    std::vector<unsigned char> truncated(0x18 + 8, 0);
    truncated[0x18 + 2] = 1;
    for (int index = 0; index < 4; ++index)
        truncated[0x18 + 4 + index] = 0xFF;
    EXPECT_TRUE(readStoryFrames(truncated).empty());
}

} // namespace
} // namespace zentrope::render
