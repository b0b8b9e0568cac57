// How the document's stories are set, as the Quill stream's story-frame
// chunk tells it: libmspub does not read it. Its entries carry no reference
// to their shapes; a frame's size is what ties one to a text box.
#pragma once

#include "pubformat/contents.h"
#include "pubformat/quill.h"

#include "render/readers/publisher_records.h"

#include <optional>
#include <vector>

namespace zentrope::render {

/// One story's first frame: its size, whether the story is hyphenated and
/// its hyphenation zone.
struct StoryFrame {
    double widthInches = 0;
    double heightInches = 0;
    bool hyphenated = false;
    double hyphenationZoneInches = pubformat::defaultHyphenationZone / pubformat::emuPerInch;
};

/// The story frames of a Quill stream, in the chunk's order; empty when the
/// stream has no such chunk or any part of it is damaged.
std::vector<StoryFrame> readStoryFrames(const Bytes& quill);

/// The hyphenation zone (inches) of the text box of this size when it is to
/// be hyphenated: the stories whose frame has its size all are, or, when
/// none has its size, every story of the document is; the widest zone of
/// those stories, the one that hyphenates least. Without such evidence the
/// box is not hyphenated: nothing.
std::optional<double> hyphenationZoneOf(const std::vector<StoryFrame>& frames, double widthInches, double heightInches);

} // namespace zentrope::render
