// The objects anchored in a story's text (each a U+FFFC character in it), as
// the Contents stream tells them: libmspub reads none of it and draws none
// of them, as their shapes stand on a page it keeps to itself. Each
// inline-object chunk names the story the objects stand in.
#pragma once

#include "render/readers/publisher_records.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

/// Lengths on each side of a box, in inches.
struct Sides {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

constexpr Sides evenSides(double length)
{
    return {length, length, length, length};
}

/// An inline object: its size in inches, the sequence number of its shape
/// chunk, the id of the story its own text box shows (pubformat/quill.h), if
/// any, its text insets, and how far the text it stands in keeps from it
/// (Publisher's defaults until readObjectSides reads the shape's own).
struct InlineObject {
    double widthInches = 0;
    double heightInches = 0;
    std::uint32_t shape = 0;
    std::optional<std::uint32_t> story = {};
    Sides insets = evenSides(pubformat::escher::defaultTextInset / pubformat::emuPerInch);
    Sides distances = evenSides(pubformat::escher::defaultWrapDistance / pubformat::emuPerInch);
};

/// The inline objects of each story that has any, by the story's id, each
/// story's in the order of their characters in it.
using InlineStories = std::map<std::uint32_t, std::vector<InlineObject>>;

/// The stories of a Contents stream (2003-and-later layout) that hold inline
/// objects; empty when it has none or any part of the chunks read is damaged.
InlineStories readInlineStories(const Bytes& contents);

/// Gives each object the text insets and distances its shape in escher, an
/// Escher stream, has; an object whose shape is not found keeps the defaults.
void readObjectSides(InlineStories& stories, const Bytes& escher);

} // namespace zentrope::render
