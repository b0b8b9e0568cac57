// Reading the story-frame chunk of the Quill stream (pubformat/quill.h).
#include "render/readers/story_frames.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/readers/publisher_records.h"
#include "render/readers/quill_chunks.h"

#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// Reads the chunk's counted table in the storyFramesTable layout. It holds a list of 32-bit ids,
// then one entry per id in the same order: a length-prefixed header of records, a frame count, and
// that many length-prefixed record sets. Any short or unreadable piece makes the whole result
// nothing.
std::optional<std::vector<StoryFrame>> parseStoryFrames(const Bytes& bytes, QuillChunk chunk)
{
    auto table = readCountedTable(bytes, chunk, storyFramesTable);
    if (!table)
        return std::nullopt;
    // The entries' ids, then the entries.
    const std::vector<std::uint32_t> ids = readNumbers(*table);
    // The id list must match the table's count exactly. If it is shorter, the entries that follow
    // cannot be matched to ids.
    if (ids.size() != table->count)
        return std::nullopt;
    // A reference, so each read below advances the table's own cursor from one entry to the next.
    ByteCursor& cursor = table->entries;
    std::vector<StoryFrame> frames;
    for (const std::uint32_t id : ids) {
        const auto header = readLengthPrefixedRecords(cursor);
        const auto frameCount = cursor.readU32();
        if (!header || !frameCount)
            return std::nullopt;
        StoryFrame frame;
        frame.id = id;
        frame.frameCount = *frameCount;
        // Only the two hyphenation records are used, and a later duplicate overrides an earlier
        // one. The zone goes from EMU to inches, so a value of emuPerInch gives 1.0.
        for (const Record& record : *header) {
            if (record.id == storyHyphenation)
                frame.hyphenated = record.type == flagOn;
            else if (record.id == storyHyphenationZone && holdsNumber(record))
                frame.hyphenationZoneInches = record.value / emuPerInch;
        }
        // The per-frame record sets are read only to step past them to the next entry; their
        // content is not kept.
        for (std::uint32_t index = 0; index < *frameCount; ++index)
            if (!readLengthPrefixedRecords(cursor))
                return std::nullopt;
        frames.push_back(frame);
    }
    return frames;
}

// Maps each entry's story id to its frame-entry id, taken from the entries of every storyList
// record. An entry lacking either number is skipped, but an unreadable list or entry makes the
// whole map nothing. With a duplicate story id, emplace keeps the first pair.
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

// Only the first chunk of the story-frames name is read. Any later chunk of that name is ignored.
std::vector<StoryFrame> readStoryFrames(const Bytes& bytes)
{
    const auto chunks = quillChunksNamed(bytes, storyFramesChunkName);
    if (!chunks || chunks->empty())
        return {};
    return parseStoryFrames(bytes, chunks->front()).value_or(std::vector<StoryFrame>{});
}

// Only the first StoriesChunk in the directory's order is parsed. If it is damaged the result is
// empty, even when another such chunk follows.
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

} // namespace zentrope::render
