// Which text boxes are hyphenated: a story's settings are tied to its box by
// the box's size; without a size that matches, only a document whose every
// story is hyphenated hyphenates the box.
#include "render/story_frames.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

struct HyphenationCase {
    const char* name;
    std::vector<StoryFrame> frames;
    bool expected; // for a 2 x 3 inch box
};

const HyphenationCase hyphenationCases[] = {
    {"MatchingStoryOn", {{2, 3, true}, {4, 1, false}}, true},
    {"MatchingStoryOff", {{2, 3, false}, {4, 1, true}}, false},
    {"MatchingStoriesDisagree", {{2, 3, true}, {2.004, 3, false}}, false},
    {"WithinRounding", {{2.005, 2.995, true}, {4, 1, false}}, true},
    {"NoMatchEveryStoryOn", {{4, 1, true}, {5, 2, true}}, true},
    {"NoMatchSomeStoryOff", {{4, 1, true}, {5, 2, false}}, false},
    {"NoStories", {}, false},
};

class IsHyphenated : public ::testing::TestWithParam<HyphenationCase> { };

TEST_P(IsHyphenated, FollowsTheStoriesOfTheBoxSize)
{
    EXPECT_EQ(isHyphenated(GetParam().frames, 2, 3), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Stories, IsHyphenated, ::testing::ValuesIn(hyphenationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream too short for its index, or without the chunk, gives no settings.
TEST(ReadStoryFrames, DamagedOrMissingChunkGivesNone)
{
    const unsigned char shortStream[] = {0, 1, 2, 3};
    librevenge::RVNGStringStream cut(shortStream, sizeof shortStream);
    EXPECT_TRUE(readStoryFrames(cut).empty());

    // An index block at 0x18 that claims one entry but ends before it.
    std::vector<unsigned char> truncated(0x18 + 8, 0);
    truncated[0x18 + 2] = 1;
    for (int index = 0; index < 4; ++index)
        truncated[0x18 + 4 + index] = 0xFF;
    librevenge::RVNGStringStream damaged(truncated.data(), static_cast<unsigned>(truncated.size()));
    EXPECT_TRUE(readStoryFrames(damaged).empty());
}

} // namespace
} // namespace zentrope::render
