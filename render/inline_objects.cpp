// Reading the inline-object chunks of the Contents stream (pubformat/contents.h).
#include "render/inline_objects.h"

#include "pubformat/contents.h"
#include "render/story_boxes.h"

#include <map>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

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
        if (list.id != id::inlineObjectList)
            continue;
        const auto items = recordsOf(bytes, list);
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
            if (!story || !shape)
                return std::nullopt;
            entries.push_back({*story, *shape});
        }
    }
    return entries;
}

std::optional<std::vector<InlineStory>> parseInlineStories(const Bytes& bytes)
{
    const auto directory = readDirectory(bytes);
    if (!directory)
        return std::nullopt;
    std::map<std::uint32_t, InlineStory> byStory;
    for (const auto& [sequence, chunk] : directory->chunks) {
        if (chunk.type != InlineObjectChunk)
            continue;
        const auto entries = entriesAt(bytes, chunk.offset);
        if (!entries)
            return std::nullopt;
        for (const Entry& entry : *entries) {
            const auto found = directory->chunks.find(entry.shape);
            if (found == directory->chunks.end())
                return std::nullopt;
            const auto shape = shapeStoryAt(bytes, found->second.offset);
            if (!shape)
                return std::nullopt;
            byStory[entry.story].objects.push_back({shape->size.widthInches, shape->size.heightInches});
        }
    }
    if (byStory.empty())
        return std::vector<InlineStory>{};
    // The box that shows a story names it; an inline object's own shape
    // names its own story, never the one it stands in.
    const auto boxes = readStoryBoxes(bytes);
    if (!boxes)
        return std::nullopt;
    for (auto& [story, objects] : byStory) {
        const auto box = boxes->find(story);
        if (box != boxes->end()) {
            objects.boxWidthInches = box->second.widthInches;
            objects.boxHeightInches = box->second.heightInches;
        }
    }
    std::vector<InlineStory> stories;
    for (auto& [story, objects] : byStory)
        stories.push_back(std::move(objects));
    return stories;
}

} // namespace

std::vector<InlineStory> readInlineStories(const Bytes& contents)
{
    return parseInlineStories(contents).value_or(std::vector<InlineStory>{});
}

std::vector<InlineObjectSize> inlineObjectsOf(const std::vector<InlineStory>& stories, double widthInches, double heightInches)
{
    const InlineStory* match = nullptr;
    for (const InlineStory& story : stories) {
        if (!sameSize({story.boxWidthInches, story.boxHeightInches}, widthInches, heightInches))
            continue;
        if (match)
            return {};
        match = &story;
    }
    return match ? match->objects : std::vector<InlineObjectSize>{};
}

} // namespace zentrope::render
