// How each story is set: the story-frame chunk's entries carry ids of their
// own, which the Contents stream's stories chunk gives for each story; a
// text object is hyphenated when the entry of the story it shows says so,
// whatever the size of its box.
#include "render/joining/mark_hyphenation.h"
#include "render/readers/story_frames.h"

#include "mkpub/contents_stream.h"
#include "mkpub/layout.h"
#include "mkpub/quill_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace zentrope::render {
namespace {

// Two boxes of one size: the first hyphenated within 0.05 in, the second not.
mkpub::Document twoBoxesOfOneSize()
{
    mkpub::TextBox hyphenated{{1, 1, 2, 3}, {}}, plain{{4, 1, 2, 3}, {}};
    hyphenated.hyphenate = true;
    hyphenated.hyphenationZoneInches = 0.05;
    plain.hyphenationZoneInches = 0.75;
    mkpub::Document document;
    document.pages.push_back(mkpub::Page{{hyphenated, plain}});
    return document;
}

// Each entry's id, flag, zone and frames as the writer puts them in the
// stream, and the stories chunk that names each story's entry.
TEST(ReadStoryFrames, ReadsEachEntryAndTheStoriesThatNameThem)
{
    const mkpub::Document document = twoBoxesOfOneSize();
    const mkpub::Layout layout = mkpub::layOut(document);
    const Result<std::vector<std::uint8_t>> quill = mkpub::makeQuillStream(layout);
    ASSERT_TRUE(quill.ok()) << quill.error().description;
    const std::vector<StoryFrame> frames = readStoryFrames(quill.value());
    ASSERT_EQ(frames.size(), 2U);
    const std::map<std::uint32_t, std::uint32_t> ids = readStoryFrameIds(mkpub::makeContentsStream(document, layout));
    ASSERT_EQ(ids.size(), 2U);
    for (const auto& [box, hyphenated, zone] : {std::tuple{0U, true, 0.05}, std::tuple{1U, false, 0.75}}) {
        const auto id = ids.find(mkpub::storyId(box));
        ASSERT_NE(id, ids.end()) << box;
        EXPECT_EQ(id->second, mkpub::storyFramesId(box, 2)) << box;
        const auto frame = std::find_if(frames.begin(), frames.end(), [&](const StoryFrame& entry) { return entry.id == id->second; });
        ASSERT_NE(frame, frames.end()) << box;
        EXPECT_EQ(frame->hyphenated, hyphenated) << box;
        EXPECT_NEAR(frame->hyphenationZoneInches, zone, 1e-6) << box;
        EXPECT_EQ(frame->frameCount, 1U) << box;
    }
}

// A stream too short for its index, or without the chunk, gives no settings.
TEST(ReadStoryFrames, DamagedOrMissingChunkGivesNone)
{
    EXPECT_TRUE(readStoryFrames(Bytes{0, 1, 2, 3}).empty());
    EXPECT_TRUE(readStoryFrameIds(Bytes{0, 1, 2, 3}).empty());

    // An index block at 0x18 that claims one entry but ends before it.
    std::vector<unsigned char> truncated(0x18 + 8, 0);
    truncated[0x18 + 2] = 1;
    for (int index = 0; index < 4; ++index)
        truncated[0x18 + 4 + index] = 0xFF;
    EXPECT_TRUE(readStoryFrames(truncated).empty());
}

struct HyphenationCase {
    const char* name;
    std::optional<int> story;           // the text object's key
    std::optional<double> expectedZone; // nothing: not hyphenated
};

// Stories 10 and 11 name entries 2 and 1; entry 2 is hyphenated within
// 0.1 in, entry 1 is not; story 12 names an entry the chunk lacks.
const HyphenationCase hyphenationCases[] = {
    {"HyphenatedStory", 10, 0.1},
    {"PlainStory", 11, std::nullopt},
    {"StoryWithoutEntry", 12, std::nullopt},
    {"StoryWithoutFrames", 13, std::nullopt},
    {"ObjectWithoutStory", std::nullopt, std::nullopt},
};

class MarkHyphenation : public ::testing::TestWithParam<HyphenationCase> { };

TEST_P(MarkHyphenation, FollowsTheEntryOfTheObjectsStory)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    librevenge::RVNGPropertyList start;
    if (GetParam().story)
        start.insert(storyKeyProperty, *GetParam().story);
    document.append({DrawingCallKind::StartTextObject, start, {}});
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    markHyphenation(document, {{1, false, 0.3, 1}, {2, true, 0.1, 1}}, {{10, 2}, {11, 1}, {12, 7}});
    const librevenge::RVNGPropertyList& marked = document.page(0).calls.front().properties;
    ASSERT_EQ(marked[hyphenateProperty] != nullptr, GetParam().expectedZone.has_value());
    if (GetParam().expectedZone) {
        ASSERT_NE(marked[hyphenationZoneProperty], nullptr);
        EXPECT_DOUBLE_EQ(marked[hyphenationZoneProperty]->getDouble(), *GetParam().expectedZone);
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, MarkHyphenation, ::testing::ValuesIn(hyphenationCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentrope::render
