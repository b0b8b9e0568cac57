// Which text box a story's inline objects belong to: the story is tied to
// its box by the box's size, and only a size that names one story counts.
#include "render/readers/inline_objects.h"

#include "pubformat/contents.h"

#include <gtest/gtest.h>

#include <iterator>

namespace zentrope::render {
namespace {

struct OwnerCase {
    const char* name;
    std::vector<InlineStory> stories;
    std::size_t expectedCount; // objects found for a 2 x 3 inch box
};

const OwnerCase ownerCases[] = {
    {"MatchingStory", {{2, 3, {{1, 0.5}, {1, 0.4}}}, {4, 1, {{1, 1}}}}, 2},
    {"WithinRounding", {{2.005, 2.995, {{1, 0.5}}}}, 1},
    {"NoMatch", {{4, 1, {{1, 1}}}}, 0},
    {"TwoStoriesOfTheSize", {{2, 3, {{1, 0.5}}}, {2, 3, {{1, 0.4}}}}, 0},
    {"NoStories", {}, 0},
};

class InlineObjectsOf : public ::testing::TestWithParam<OwnerCase> { };

TEST_P(InlineObjectsOf, FollowsTheStoryOfTheBoxSize)
{
    const std::vector<InlineObject> objects = inlineObjectsOf(GetParam().stories, 2, 3);
    ASSERT_EQ(objects.size(), GetParam().expectedCount);
    if (!objects.empty()) {
        EXPECT_EQ(objects.front().heightInches, GetParam().stories.front().objects.front().heightInches);
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, InlineObjectsOf, ::testing::ValuesIn(ownerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream too short for its mark, or one whose trailer lies past its end,
// gives no inline objects.
TEST(ReadInlineStories, DamagedStreamGivesNone)
{
    EXPECT_TRUE(readInlineStories(Bytes{0, 1, 2, 3}).empty());
    Bytes pastEnd(std::begin(pubformat::contentsMark), std::end(pubformat::contentsMark));
    pastEnd.resize(pubformat::firstChunkPosition, 0);
    pastEnd[pubformat::trailerOffsetPosition] = 0xF0; // the trailer would start far past the end
    EXPECT_TRUE(readInlineStories(pastEnd).empty());
}

} // namespace
} // namespace zentrope::render
