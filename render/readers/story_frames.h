// How the document's stories are set, as the Quill stream's story-frame
// chunk tells it: libmspub does not read it. The chunk's entries have ids of
// their own; the Contents stream's stories chunk names each story's entry.
#pragma once

#include "pubformat/contents.h"
#include "pubformat/quill.h"

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// One story's entry: its id in the chunk, whether the story is hyphenated
/// and its hyphenation zone, and how many frames (boxes, columns or cells)
/// it flows through.
struct StoryFrame {
    std::uint32_t id = 0;
    bool hyphenated = false;
    double hyphenationZoneInches = pubformat::defaultHyphenationZone / pubformat::emuPerInch;
    std::size_t frameCount = 0;
};

/// The story frames of a Quill stream, in the chunk's order; empty when the
/// stream has no such chunk or any part of it is damaged.
std::vector<StoryFrame> readStoryFrames(const Bytes& quill);

/// The story-frame entry's id of each story, by the story's id, as the
/// Contents stream's stories chunk gives them; empty when the stream has no
/// such chunk or it is damaged.
std::map<std::uint32_t, std::uint32_t> readStoryFrameIds(const Bytes& contents);

} // namespace zentrope::render
