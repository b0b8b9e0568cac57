// Putting each story's inline objects into the text objects that show it.
#include "render/joining/insert_inline_objects.h"

#include "render/joining/shape_keys.h"

#include <optional>
#include <string>

namespace zentrope::render {
namespace {

// Four lengths in inches under prefix ("fo:margin", "fo:padding") and the side.
void insertSides(librevenge::RVNGPropertyList& properties, const std::string& prefix, const Sides& sides)
{
    // With prefix "fo:margin", this writes fo:margin-left, fo:margin-top, fo:margin-right and
    // fo:margin-bottom.
    properties.insert((prefix + "-left").c_str(), sides.left);
    properties.insert((prefix + "-top").c_str(), sides.top);
    properties.insert((prefix + "-right").c_str(), sides.right);
    properties.insert((prefix + "-bottom").c_str(), sides.bottom);
}

// One entry per object, in the order of objects: entry i is the room of the frame that
// objectTextCalls marks with index i.
librevenge::RVNGPropertyListVector roomsOf(const std::vector<InlineObject>& objects)
{
    librevenge::RVNGPropertyListVector rooms;
    for (const InlineObject& object : objects) {
        librevenge::RVNGPropertyList room;
        room.insert("svg:width", object.widthInches);
        room.insert("svg:height", object.heightInches);
        insertSides(room, "fo:margin", object.distances);
        rooms.append(room);
    }
    return rooms;
}

// The calls that draw the objects' own text, each in a text object of the
// object's frame.
std::vector<DrawingCall> objectTextCalls(const std::vector<InlineObject>& objects,
                                         const std::map<std::uint32_t, std::vector<DrawingCall>>& storyCalls)
{
    std::vector<DrawingCall> calls;
    // index counts every object, including skipped ones. For example, with objects [A without a
    // story, B of story 7], only B's frame is emitted, marked 1, which matches its room.
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const InlineObject& object = objects[index];
        const auto text = object.story ? storyCalls.find(*object.story) : storyCalls.end();
        if (text == storyCalls.end())
            continue;
        librevenge::RVNGPropertyList frame;
        frame.insert("svg:width", object.widthInches);
        frame.insert("svg:height", object.heightInches);
        insertSides(frame, "fo:padding", object.insets);
        frame.insert(inlineObjectProperty, static_cast<int>(index));
        frame.insert(storyKeyProperty, static_cast<int>(*object.story));
        calls.push_back({DrawingCallKind::StartTextObject, frame, {}});
        // The story's calls are copied whole between a StartTextObject and an EndTextObject of the
        // object's frame.
        calls.insert(calls.end(), text->second.begin(), text->second.end());
        calls.push_back({DrawingCallKind::EndTextObject, {}, {}});
    }
    return calls;
}

} // namespace

void insertInlineObjects(SpooledDocument& document, const InlineStories& stories,
                         const std::map<std::uint32_t, std::vector<DrawingCall>>& storyCalls)
{
    // With no stories, the document is left untouched.
    if (stories.empty())
        return;
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            // Text objects already marked inlineObjectProperty are object frames, so they never
            // get rooms of their own.
            const auto story = calls[index].kind == DrawingCallKind::StartTextObject && !calls[index].properties[inlineObjectProperty]
                ? storyKeyOf(calls[index])
                : std::nullopt;
            const auto objects = story ? stories.find(*story) : stories.end();
            if (objects == stories.end())
                continue;
            calls[index].properties.insert(inlineObjectsProperty, roomsOf(objects->second));
            // end stops at the first EndTextObject after the start; without one, it is
            // calls.size() and the frames go at the page's end.
            std::size_t end = index + 1;
            while (end < calls.size() && calls[end].kind != DrawingCallKind::EndTextObject)
                ++end;
            const std::vector<DrawingCall> text = objectTextCalls(objects->second, storyCalls);
            // The frames go before the box's EndTextObject, so they sit inside the box.
            calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(end), text.begin(), text.end());
            // After the insertion, the box's EndTextObject is at end + text.size(); the loop's
            // increment steps past it, so the inserted frames are never scanned again.
            index = end + text.size();
        }
    }
}

} // namespace zentrope::render
