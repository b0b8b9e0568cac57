// Which story each text box of the Contents stream shows, with the box's
// size: the size is what ties a story to one of libmspub's text objects,
// which carry no story id.
#pragma once

#include "render/publisher_records.h"

#include <cstdint>
#include <map>
#include <optional>

namespace zentrope::render {

/// A box's size in inches.
struct BoxSize {
    double widthInches = 0;
    double heightInches = 0;
};

/// A shape chunk's story (when it names one) and size; nothing when the
/// chunk runs past the stream.
struct ShapeStory {
    std::optional<std::uint32_t> story;
    BoxSize size;
};
std::optional<ShapeStory> shapeStoryAt(const Bytes& contents, std::uint32_t offset);

/// By story id, the size of the first shape that names the story; nothing
/// when the directory or a shape chunk is damaged.
std::optional<std::map<std::uint32_t, BoxSize>> readStoryBoxes(const Bytes& contents);

/// Whether two sizes agree within Publisher's rounding of its EMU.
bool sameSize(const BoxSize& one, double widthInches, double heightInches);

} // namespace zentrope::render
