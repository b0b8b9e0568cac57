// Which text box a story's inline objects belong to: the one that shows the
// story, as its story key says, whatever the sizes of the boxes.
#include "render/joining/insert_inline_objects.h"
#include "render/joining/shape_keys.h"

#include "pubformat/contents.h"

#include <gtest/gtest.h>

#include <iterator>

namespace zentrope::render {
namespace {

librevenge::RVNGPropertyList boxOfStory(int story)
{
    librevenge::RVNGPropertyList properties;
    properties.insert("svg:width", 2.0);
    properties.insert("svg:height", 3.0);
    properties.insert(storyKeyProperty, story);
    return properties;
}

// Two boxes of one size: only the one whose story holds the objects gets
// their rooms, and the text of the object that has its own story, nested
// before the box's end and keyed with that story.
TEST(InsertInlineObjects, GoToTheBoxOfTheirStory)
{
    SpooledDocument document;
    document.startPage(8.5, 11);
    document.append({DrawingCallKind::StartTextObject, boxOfStory(4), {}});
    document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString("Other")});
    document.append({DrawingCallKind::EndTextObject, {}, {}});
    document.append({DrawingCallKind::StartTextObject, boxOfStory(3), {}});
    document.append({DrawingCallKind::InsertText, {}, librevenge::RVNGString("Own")});
    document.append({DrawingCallKind::EndTextObject, {}, {}});

    InlineStories stories;
    stories[3] = {InlineObject{1, 0.5, 20, std::nullopt}, InlineObject{1, 0.4, 21, 8}};
    std::map<std::uint32_t, std::vector<DrawingCall>> storyCalls;
    storyCalls[8] = {{DrawingCallKind::InsertText, {}, librevenge::RVNGString("Caption")}};
    insertInlineObjects(document, stories, storyCalls);

    const std::vector<DrawingCall>& calls = document.page(0).calls;
    ASSERT_EQ(calls.size(), 9U);
    EXPECT_EQ(calls[0].properties[inlineObjectsProperty], nullptr);
    const librevenge::RVNGPropertyListVector* rooms = calls[3].properties.child(inlineObjectsProperty);
    ASSERT_NE(rooms, nullptr);
    ASSERT_EQ(rooms->count(), 2U);
    EXPECT_DOUBLE_EQ((*rooms)[1]["svg:height"]->getDouble(), 0.4);
    EXPECT_EQ(calls[4].kind, DrawingCallKind::InsertText);
    const DrawingCall& nested = calls[5];
    ASSERT_EQ(nested.kind, DrawingCallKind::StartTextObject);
    ASSERT_NE(nested.properties[inlineObjectProperty], nullptr);
    EXPECT_EQ(nested.properties[inlineObjectProperty]->getInt(), 1);
    EXPECT_EQ(storyKeyOf(nested), 8U);
    EXPECT_STREQ(calls[6].text.cstr(), "Caption");
    EXPECT_EQ(calls[7].kind, DrawingCallKind::EndTextObject);
    EXPECT_EQ(calls[8].kind, DrawingCallKind::EndTextObject);
}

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
