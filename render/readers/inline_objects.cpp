// Reading the inline-object chunks of the Contents stream (pubformat/contents.h).
#include "render/readers/inline_objects.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

#include <array>
#include <map>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

struct ShapeFacts {
    std::optional<std::uint32_t> story;
    double widthInches = 0;
    double heightInches = 0;
};

// A later record with the same id overrides an earlier one; a size that is missing stays 0.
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
    // Only inline-object lists are read; several lists in one chunk add their entries in order.
    for (const Record& list : *records) {
        if (list.id != id::inlineObjectList)
            continue;
        const auto items = recordsOf(bytes, list);
        // One unreadable item fails the whole chunk instead of dropping only that entry.
        if (!items)
            return std::nullopt;
        for (const Record& item : *items) {
            const auto fields = recordsOf(bytes, item);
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
            // An item that lacks either field is damage, not something to skip.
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

// ids are in left, top, right, bottom order; a missing property takes absent, and EMUs become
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
        const auto sequence = shape.clientData.find(clientShapeSequenceNumber);
        if (sequence == shape.clientData.end())
            continue;
        // A later shape with the same sequence number overwrites the earlier one's sides.
        sides[sequence->second]
            = {sidesOf(shape, {TextInsetLeftProperty, TextInsetTopProperty, TextInsetRightProperty, TextInsetBottomProperty},
                       defaultTextInset),
               sidesOf(shape, {WrapDistanceLeftProperty, WrapDistanceTopProperty, WrapDistanceRightProperty, WrapDistanceBottomProperty},
                       defaultWrapDistance)};
    }
    return sides;
}

// Any damaged chunk, or any entry naming a shape chunk the directory lacks, discards every story
// found so far.
std::optional<InlineStories> parseInlineStories(const Bytes& bytes)
{
    const auto directory = readDirectory(bytes);
    if (!directory)
        return std::nullopt;
    InlineStories byStory;
    // Chunks are taken in the directory's order, and each story's objects are appended in that
    // order.
    for (const auto& [sequence, chunk] : directory->chunks) {
        if (chunk.type != InlineObjectChunk)
            continue;
        const auto entries = entriesAt(bytes, chunk.offset);
        if (!entries)
            return std::nullopt;
        for (const Entry& entry : *entries) {
            // entry.shape is a sequence number, looked up again in the directory to reach the
            // shape's own chunk.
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
            // Keyed by the story the object stands in; object.story is the story its own text box
            // shows.
            byStory[entry.story].push_back(object);
        }
    }
    return byStory;
}

} // namespace

InlineStories readInlineStories(const Bytes& contents)
{
    return parseInlineStories(contents).value_or(InlineStories{});
}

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

} // namespace zentrope::render
