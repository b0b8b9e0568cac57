// Reading the shape chunks of the Contents stream (pubformat/contents.h).
#include "render/story_boxes.h"

#include "pubformat/contents.h"

#include <cmath>

namespace zentrope::render {

using namespace pubformat;

// Sizes agree within a hundredth of an inch (Publisher rounds its EMU).
constexpr double sizeTolerance = 0.01;

// Only records that hold a number are used; if an id appears more than once, the last value wins,
// and story stays empty when no record names one.
std::optional<ShapeStory> shapeStoryAt(const Bytes& contents, std::uint32_t offset)
{
    const auto records = chunkRecords(contents, offset);
    if (!records)
        return std::nullopt;
    ShapeStory shape;
    // Widths and heights are stored in EMUs and divided by emuPerInch, so 914400 becomes 1 inch.
    for (const Record& record : *records) {
        if (!holdsNumber(record))
            continue;
        if (record.id == id::shapeStory)
            shape.story = record.value;
        else if (record.id == id::shapeWidth)
            shape.size.widthInches = record.value / emuPerInch;
        else if (record.id == id::shapeHeight)
            shape.size.heightInches = record.value / emuPerInch;
    }
    return shape;
}

std::optional<std::map<std::uint32_t, BoxSize>> readStoryBoxes(const Bytes& contents)
{
    const auto directory = readDirectory(contents);
    if (!directory)
        return std::nullopt;
    std::map<std::uint32_t, BoxSize> boxes;
    // Only shape chunks are read; every other chunk type in the directory is skipped.
    for (const auto& [sequence, chunk] : directory->chunks) {
        if (chunk.type != ShapeChunk)
            continue;
        const auto shape = shapeStoryAt(contents, chunk.offset);
        // A single damaged shape chunk makes the whole map fail, instead of leaving out just that
        // box.
        if (!shape)
            return std::nullopt;
        if (shape->story)
            boxes.emplace(*shape->story, shape->size);
    }
    return boxes;
}

bool sameSize(const BoxSize& one, double widthInches, double heightInches)
{
    // Each dimension may differ by up to 0.01 inch: 5.000 and 5.008 agree, but 5.000 and 5.020 do
    // not.
    return std::abs(one.widthInches - widthInches) <= sizeTolerance && std::abs(one.heightInches - heightInches) <= sizeTolerance;
}

} // namespace zentrope::render
