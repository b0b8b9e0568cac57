// The objects anchored in a story's text (each a U+FFFC character in it), as
// the Contents stream tells them: libmspub reads none of it and draws none
// of them, as their shapes stand on a page it keeps to itself.
#pragma once

#include "render/publisher_records.h"

#include <vector>

namespace zentrope::render {

/// An inline object's size, in inches.
struct InlineObjectSize {
    double widthInches = 0;
    double heightInches = 0;
};

/// A story's inline objects, in the order of their characters in the story,
/// with the size of the text box that shows the story: the size is what
/// ties the story to one of libmspub's text objects.
struct InlineStory {
    double boxWidthInches = 0;
    double boxHeightInches = 0;
    std::vector<InlineObjectSize> objects;
};

/// The stories of a Contents stream (2003-and-later layout) that hold inline
/// objects; empty when it has none or any part of the chunks read is damaged.
std::vector<InlineStory> readInlineStories(const Bytes& contents);

/// The inline objects of the text box of this size, when exactly one story
/// with objects has a box of the size; otherwise none.
std::vector<InlineObjectSize> inlineObjectsOf(const std::vector<InlineStory>& stories, double widthInches, double heightInches);

} // namespace zentrope::render
