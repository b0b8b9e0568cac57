// How the document's stories are set, as the Quill stream's story-frame
// chunk tells it: libmspub does not read it. Its entries carry no reference
// to their shapes; a frame's size is what ties one to a text box.
#pragma once

#include <librevenge-stream/librevenge-stream.h>

#include <vector>

namespace zentrope::render {

/// One story's first frame: its size and whether the story is hyphenated.
struct StoryFrame {
    double widthInches = 0;
    double heightInches = 0;
    bool hyphenated = false;
};

/// The story frames of a Quill stream, in the chunk's order; empty when the
/// stream has no such chunk or any part of it is damaged.
std::vector<StoryFrame> readStoryFrames(librevenge::RVNGInputStream& quill);

/// Whether the text box of this size is to be hyphenated: the stories whose
/// frame has its size all are, or, when none has its size, every story of
/// the document is. Without such evidence, it is not.
bool isHyphenated(const std::vector<StoryFrame>& frames, double widthInches, double heightInches);

} // namespace zentrope::render
