// Reading the story-frame chunk of the Quill stream (pubformat/quill.h).
#include "render/readers/story_frames.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"
#include "render/readers/publisher_records.h"
#include "render/readers/quill_chunks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// Sizes agree within a hundredth of an inch (Publisher rounds its EMU).
constexpr double sizeTolerance = 0.01;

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
        for (const Record& record : *header) {
            if (record.id == storyHyphenation)
                frame.hyphenated = record.type == flagOn;
            else if (record.id == storyHyphenationZone && holdsNumber(record))
                frame.hyphenationZoneInches = record.value / emuPerInch;
        }
        const std::uint32_t frameCount = u32At(bytes, position);
        position += 4;
        for (std::uint32_t index = 0; index < frameCount; ++index) {
            const auto records = lengthPrefixedRecords(bytes, position, end);
            if (!records)
                return std::nullopt;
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

std::vector<StoryFrame> readStoryFrames(const Bytes& bytes)
{
    const auto chunks = quillChunksNamed(bytes, storyFramesChunkName);
    if (!chunks || chunks->empty())
        return {};
    return parseStoryFrames(bytes, chunks->front()).value_or(std::vector<StoryFrame>{});
}

std::optional<double> hyphenationZoneOf(const std::vector<StoryFrame>& frames, double widthInches, double heightInches)
{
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
