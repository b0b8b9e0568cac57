// Reading the story-frame chunk of the Quill stream (pubformat/quill.h).
#include "render/story_frames.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/publisher_records.h"
#include "render/quill_chunks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// Sizes agree within a hundredth of an inch (Publisher rounds its EMU).
constexpr double sizeTolerance = 0.01;

// Reads the table as the story ids (entrySize bytes each, count of them), then for each story a
// header of records, a frame count and that many frame records.
std::optional<std::vector<StoryFrame>> parseStoryFrames(const Bytes& bytes, QuillChunk chunk)
{
    auto table = readCountedTable(bytes, chunk, storyFramesTable);
    if (!table)
        return std::nullopt;
    // Past the ids, to the entries.
    ByteCursor& cursor = table->entries;
    // The ids are skipped without being read, because frames are matched to boxes by size, not by
    // id.
    cursor.skip(storyFramesTable.entrySize * table->count);
    std::vector<StoryFrame> frames;
    for (std::uint32_t story = 0; story < table->count; ++story) {
        const auto header = readLengthPrefixedRecords(cursor);
        const auto frameCount = cursor.readU32();
        // A short or damaged entry fails the whole table rather than giving a partial list of
        // frames.
        if (!header || !frameCount)
            return std::nullopt;
        StoryFrame frame;
        for (const Record& record : *header) {
            if (record.id == storyHyphenation)
                frame.hyphenated = record.type == flagOn;
            else if (record.id == storyHyphenationZone && holdsNumber(record))
                frame.hyphenationZoneInches = record.value / emuPerInch;
        }
        for (std::uint32_t index = 0; index < *frameCount; ++index) {
            const auto records = readLengthPrefixedRecords(cursor);
            if (!records)
                return std::nullopt;
            // Every frame's records must still be read to move the cursor on, but only the first
            // frame's size is kept.
            if (index > 0)
                continue;
            for (const Record& record : *records) {
                if (record.id == frameWidth && holdsNumber(record))
                    frame.widthInches = record.value / emuPerInch;
                else if (record.id == frameHeight && holdsNumber(record))
                    frame.heightInches = record.value / emuPerInch;
            }
        }
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

// Only the first chunk with the story-frame name is read; a missing or damaged chunk gives an
// empty list.
std::vector<StoryFrame> readStoryFrames(const Bytes& bytes)
{
    const auto chunks = quillChunksNamed(bytes, storyFramesChunkName);
    if (!chunks || chunks->empty())
        return {};
    return parseStoryFrames(bytes, chunks->front()).value_or(std::vector<StoryFrame>{});
}

// Frames of the same size as the box take priority: if any match, the box is hyphenated only when
// all matching stories are, and gets their largest zone. With no match, all stories must be
// hyphenated and the largest zone of all is used. For example, two matching 5×3 in frames, one not
// hyphenated, give nothing.
std::optional<double> hyphenationZoneOf(const std::vector<StoryFrame>& frames, double widthInches, double heightInches)
{
    // allHyphenated starts false when there are no frames, so an empty list always gives nothing.
    bool matched = false, allHyphenated = !frames.empty(), matchedHyphenated = true;
    double allZone = 0, matchedZone = 0;
    for (const StoryFrame& frame : frames) {
        allHyphenated = allHyphenated && frame.hyphenated;
        allZone = std::max(allZone, frame.hyphenationZoneInches);
        if (std::abs(frame.widthInches - widthInches) <= sizeTolerance && std::abs(frame.heightInches - heightInches) <= sizeTolerance) {
            matched = true;
            matchedHyphenated = matchedHyphenated && frame.hyphenated;
            matchedZone = std::max(matchedZone, frame.hyphenationZoneInches);
        }
    }
    if (matched ? !matchedHyphenated : !allHyphenated)
        return std::nullopt;
    return matched ? matchedZone : allZone;
}

} // namespace zentrope::render
