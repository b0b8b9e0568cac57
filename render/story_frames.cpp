// Reading the story-frame chunk of the Quill stream (pubformat/quill.h).
#include "render/story_frames.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/publisher_records.h"
#include "render/quill_chunks.h"
#include "render/shape_keys.h"

#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// A part that starts with a 32-bit length counting itself: its records.
std::optional<std::vector<Record>> lengthPrefixedRecords(const Bytes& bytes, std::size_t& position, std::size_t end)
{
    if (end - position < 4)
        return std::nullopt;
    const std::uint32_t length = u32At(bytes, position);
    if (length < 4 || length > end - position)
        return std::nullopt;
    auto records = recordsIn(bytes, position + 4, position + length);
    position += length;
    return records;
}

std::optional<std::vector<StoryFrame>> parseStoryFrames(const Bytes& bytes, QuillChunk chunk)
{
    const std::size_t end = chunk.offset + chunk.length;
    if (chunk.length < 8)
        return std::nullopt;
    const std::uint32_t count = u32At(bytes, chunk.offset + 4);
    if ((chunk.length - 8) / 4 < count)
        return std::nullopt;
    std::size_t position = chunk.offset + 8 + 4 * std::size_t(count);
    std::vector<StoryFrame> frames;
    for (std::uint32_t story = 0; story < count; ++story) {
        const auto header = lengthPrefixedRecords(bytes, position, end);
        if (!header || end - position < 4)
            return std::nullopt;
        StoryFrame frame;
        frame.id = u32At(bytes, chunk.offset + 8 + 4 * std::size_t(story));
        for (const Record& record : *header) {
            if (record.id == storyHyphenation)
                frame.hyphenated = record.type == flagOn;
            else if (record.id == storyHyphenationZone && holdsNumber(record))
                frame.hyphenationZoneInches = record.value / emuPerInch;
        }
        frame.frameCount = u32At(bytes, position);
        position += 4;
        for (std::size_t index = 0; index < frame.frameCount; ++index)
            if (!lengthPrefixedRecords(bytes, position, end))
                return std::nullopt;
        frames.push_back(frame);
    }
    return frames;
}

std::optional<std::map<std::uint32_t, std::uint32_t>> parseStoryFrameIds(const Bytes& contents, const ChunkReference& chunk)
{
    const auto records = chunkRecords(contents, chunk.offset);
    if (!records)
        return std::nullopt;
    std::map<std::uint32_t, std::uint32_t> ids;
    for (const Record& list : *records) {
        if (list.id != id::storyList)
            continue;
        const auto entries = recordsOf(contents, list);
        if (!entries)
            return std::nullopt;
        for (const Record& entry : *entries) {
            const auto fields = recordsOf(contents, entry);
            if (!fields)
                return std::nullopt;
            std::optional<std::uint32_t> story, frames;
            for (const Record& field : *fields) {
                if (field.id == id::storyEntryId && holdsNumber(field))
                    story = field.value;
                else if (field.id == id::storyEntryFramesId && holdsNumber(field))
                    frames = field.value;
            }
            if (story && frames)
                ids.emplace(*story, *frames);
        }
    }
    return ids;
}

} // namespace

std::vector<StoryFrame> readStoryFrames(const Bytes& bytes)
{
    const auto chunks = quillChunksNamed(bytes, storyFramesChunkName);
    if (!chunks || chunks->empty())
        return {};
    return parseStoryFrames(bytes, chunks->front()).value_or(std::vector<StoryFrame>{});
}

std::map<std::uint32_t, std::uint32_t> readStoryFrameIds(const Bytes& contents)
{
    const auto directory = readDirectory(contents);
    if (!directory)
        return {};
    for (const auto& [sequenceNumber, chunk] : directory->chunks)
        if (chunk.type == StoriesChunk)
            return parseStoryFrameIds(contents, chunk).value_or(std::map<std::uint32_t, std::uint32_t>{});
    return {};
}

void markHyphenation(SpooledDocument& document, const std::vector<StoryFrame>& frames,
                     const std::map<std::uint32_t, std::uint32_t>& frameIdsByStory)
{
    std::map<std::uint32_t, const StoryFrame*> framesById;
    for (const StoryFrame& frame : frames)
        framesById.emplace(frame.id, &frame);
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (DrawingCall& call : document.callsOfPage(page)) {
            const auto story = call.kind == DrawingCallKind::StartTextObject ? storyKeyOf(call) : std::nullopt;
            const auto framesId = story ? frameIdsByStory.find(*story) : frameIdsByStory.end();
            if (framesId == frameIdsByStory.end())
                continue;
            const auto frame = framesById.find(framesId->second);
            if (frame == framesById.end() || !frame->second->hyphenated)
                continue;
            call.properties.insert("zentrope:hyphenate", true);
            call.properties.insert("zentrope:hyphenation-zone", frame->second->hyphenationZoneInches, librevenge::RVNG_INCH);
        }
}

} // namespace zentrope::render
