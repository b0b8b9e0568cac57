// Reading the inline-object chunks of the Contents stream (pubformat/contents.h).
#include "render/inline_objects.h"

#include "render/escher_shapes.h"
#include "render/shape_keys.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace zentrope::render {
namespace {

using namespace pubformat;

// What a shape chunk's records give: the shape's own story, when it has one, and its size
// converted from EMUs to inches. A size record that is absent leaves 0.
struct ShapeFacts {
    std::optional<std::uint32_t> story;
    double widthInches = 0;
    double heightInches = 0;
};

// Reads the records of the chunk at offset and skips any record that holds no number. When an id
// appears twice, the later record wins. A width of 3 × emuPerInch gives 3 inches. Returns nothing
// only when the chunk's records cannot be read.
std::optional<ShapeFacts> shapeFactsAt(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    ShapeFacts facts;
    for (const Record& record : *records) {
        if (!holdsNumber(record))
            continue;
        if (record.id == id::shapeStory)
            facts.story = record.value;
        else if (record.id == id::shapeWidth)
            facts.widthInches = record.value / emuPerInch;
        else if (record.id == id::shapeHeight)
            facts.heightInches = record.value / emuPerInch;
    }
    return facts;
}

// One item of an inline-object list. It holds the story whose text holds the object's character
// and the sequence number of the object's shape chunk.
struct Entry {
    std::uint32_t story = 0;
    std::uint32_t shape = 0;
};

// The entries of one inline-object chunk; nothing when it is damaged.
std::optional<std::vector<Entry>> entriesAt(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    std::vector<Entry> entries;
    for (const Record& list : *records) {
        // Only inlineObjectList records hold entries. Other records are ignored, and several lists
        // append in their order.
        if (list.id != id::inlineObjectList)
            continue;
        const auto items = recordsOf(bytes, list);
        if (!items)
            return std::nullopt;
        for (const Record& item : *items) {
            const auto fields = recordsOf(bytes, item);
            // One unreadable item drops the whole chunk rather than returning a partial list.
            if (!fields)
                return std::nullopt;
            std::optional<std::uint32_t> story, shape;
            for (const Record& field : *fields) {
                if (!holdsNumber(field))
                    continue;
                if (field.id == id::inlineObjectStory)
                    story = field.value;
                else if (field.id == id::inlineObjectShape)
                    shape = field.value;
            }
            // An item that lacks either number counts as damage. Neither number has a default.
            if (!story || !shape)
                return std::nullopt;
            entries.push_back({*story, *shape});
        }
    }
    return entries;
}

// A shape's text insets and distances from the text around it.
struct ShapeSides {
    Sides insets;
    Sides distances;
};

// Reads the four properties in the order of ids, which each caller gives as left, top, right,
// bottom. A property the shape lacks takes absent, and each value is converted from EMUs to
// inches.
Sides sidesOf(const EscherShape& shape, const std::array<pubformat::escher::PropertyId, 4>& ids, std::uint32_t absent)
{
    const auto inches = [&](std::size_t side) { return shape.property(ids[side]).value_or(absent) / emuPerInch; };
    return {inches(0), inches(1), inches(2), inches(3)};
}

// Each shape's sides by the sequence number of its Contents chunk.
std::map<std::uint32_t, ShapeSides> shapeSidesOf(const Bytes& escher)
{
    using namespace pubformat::escher;
    std::map<std::uint32_t, ShapeSides> sides;
    for (const EscherShape& shape : readEscherShapes(escher)) {
        // A shape without the client sequence number cannot be tied to a Contents chunk, so it is
        // skipped. When two shapes share a number, the later one overwrites the earlier.
        const auto sequence = shape.clientData.find(clientShapeSequenceNumber);
        if (sequence == shape.clientData.end())
            continue;
        sides[sequence->second]
            = {sidesOf(shape, {TextInsetLeftProperty, TextInsetTopProperty, TextInsetRightProperty, TextInsetBottomProperty},
                       defaultTextInset),
               sidesOf(shape, {WrapDistanceLeftProperty, WrapDistanceTopProperty, WrapDistanceRightProperty, WrapDistanceBottomProperty},
                       defaultWrapDistance)};
    }
    return sides;
}

// For each inline-object chunk, looks up each entry's shape by its sequence number in the
// directory and reads its size and story. Any missing or damaged chunk makes the whole result
// nothing. A story's objects keep entry order across chunks. Insets and distances stay default
// here, and readObjectSides fills them later.
std::optional<InlineStories> parseInlineStories(const Bytes& bytes)
{
    const auto directory = readDirectory(bytes);
    if (!directory)
        return std::nullopt;
    InlineStories byStory;
    for (const auto& [sequence, chunk] : directory->chunks) {
        if (chunk.type != InlineObjectChunk)
            continue;
        const auto entries = entriesAt(bytes, chunk.offset);
        if (!entries)
            return std::nullopt;
        for (const Entry& entry : *entries) {
            // entry.shape is a sequence number, the same key that directory->chunks uses.
            const auto chunk = directory->chunks.find(entry.shape);
            if (chunk == directory->chunks.end())
                return std::nullopt;
            const auto shape = shapeFactsAt(bytes, chunk->second.offset);
            if (!shape)
                return std::nullopt;
            InlineObject object;
            object.widthInches = shape->widthInches;
            object.heightInches = shape->heightInches;
            object.shape = entry.shape;
            object.story = shape->story;
            // The key is the story the object sits in. object.story is the text inside the
            // object's own shape.
            byStory[entry.story].push_back(object);
        }
    }
    return byStory;
}

// Four lengths in inches under prefix ("fo:margin", "fo:padding") and the side.
void insertSides(librevenge::RVNGPropertyList& properties, const std::string& prefix, const Sides& sides)
{
    // Joins each name from prefix and side, so "fo:margin" gives "fo:margin-left" and so on.
    properties.insert((prefix + "-left").c_str(), sides.left);
    properties.insert((prefix + "-top").c_str(), sides.top);
    properties.insert((prefix + "-right").c_str(), sides.right);
    properties.insert((prefix + "-bottom").c_str(), sides.bottom);
}

// Builds one property list per object, in object order, with its size and its wrap distances as
// margins.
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
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const InlineObject& object = objects[index];
        // An object with no story of its own, or whose story has no calls, gets no frame. It still
        // counts in index, so inlineObjectProperty stays the object's position in objects.
        const auto text = object.story ? storyCalls.find(*object.story) : storyCalls.end();
        if (text == storyCalls.end())
            continue;
        librevenge::RVNGPropertyList frame;
        frame.insert("svg:width", object.widthInches);
        frame.insert("svg:height", object.heightInches);
        insertSides(frame, "fo:padding", object.insets);
        // This mark lets insertInlineObjects tell an object's frame apart from a story box.
        frame.insert(inlineObjectProperty, static_cast<int>(index));
        frame.insert(storyKeyProperty, static_cast<int>(*object.story));
        // The story's calls are copied between a start and an end call, so each object's text is a
        // text object of its own.
        calls.push_back({DrawingCallKind::StartTextObject, frame, {}});
        calls.insert(calls.end(), text->second.begin(), text->second.end());
        calls.push_back({DrawingCallKind::EndTextObject, {}, {}});
    }
    return calls;
}

} // namespace

// A damaged stream gives an empty map rather than partial stories.
InlineStories readInlineStories(const Bytes& contents)
{
    return parseInlineStories(contents).value_or(InlineStories{});
}

// Matches each object's shape sequence number to the Escher shape carrying the same client
// sequence number. An object with no match keeps its insets and distances.
void readObjectSides(InlineStories& stories, const Bytes& escher)
{
    const std::map<std::uint32_t, ShapeSides> sides = shapeSidesOf(escher);
    for (auto& [story, objects] : stories)
        for (InlineObject& object : objects)
            if (const auto found = sides.find(object.shape); found != sides.end()) {
                object.insets = found->second.insets;
                object.distances = found->second.distances;
            }
}

void insertInlineObjects(SpooledDocument& document, const InlineStories& stories,
                         const std::map<std::uint32_t, std::vector<DrawingCall>>& storyCalls)
{
    if (stories.empty())
        return;
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            // Only text objects that are not themselves an object's frame, and whose story key is
            // in stories, take objects. properties[] is null when the mark is absent.
            const auto story = calls[index].kind == DrawingCallKind::StartTextObject && !calls[index].properties[inlineObjectProperty]
                ? storyKeyOf(calls[index])
                : std::nullopt;
            const auto objects = story ? stories.find(*story) : stories.end();
            if (objects == stories.end())
                continue;
            // The rooms go on the box's start call.
            calls[index].properties.insert("zentrope:inline-objects", roomsOf(objects->second));
            // Scans to the first EndTextObject after the start. When there is none, end is
            // calls.size() and the frames are appended.
            std::size_t end = index + 1;
            while (end < calls.size() && calls[end].kind != DrawingCallKind::EndTextObject)
                ++end;
            const std::vector<DrawingCall> text = objectTextCalls(objects->second, storyCalls);
            // Inserting before the box's end call nests the objects' frames inside the box's text
            // object.
            calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(end), text.begin(), text.end());
            // Moves index to the box's end call after the insertion, so the inserted calls are
            // never scanned. For example, with the start at 3, the end at 7 and 5 calls inserted,
            // index becomes 12 and the next call checked is 13.
            index = end + text.size();
        }
    }
}

} // namespace zentrope::render
