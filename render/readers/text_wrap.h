// Text flowing around the shapes laid over its box. A text box's shape chunk
// in the Contents stream lists those shapes; the Escher stream places them
// and says how far text keeps from each. libmspub reads neither, and lays
// the text over them.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// A rectangle on the page in inches, from its top-left corner.
struct PageRect {
    double x = 0, y = 0, width = 0, height = 0;
};

/// A shape that a text box's text flows around.
struct WrapObstacle {
    /// Its rectangle, grown by the distance text keeps from it.
    PageRect bounds;
    /// Whether no part of a line, what hangs below its baseline included,
    /// may cross the rectangle. A shape that asks for square wrapping does
    /// so; a listed shape that names no wrap style (a text box laid over the
    /// box) moves only the lines whose part above the baseline it covers.
    bool wholeLine = true;
};

/// The shapes each text box's text flows around, by the sequence number of
/// the box's shape chunk. Positions are from the centre of the page, in
/// inches, as the file keeps them.
using TextWraps = std::map<std::uint32_t, std::vector<WrapObstacle>>;

/// The text boxes of a document whose text flows around shapes, from its
/// Contents and Escher streams; shapes inside groups are placed through
/// their groups' coordinates. A listed shape that asks for square wrapping
/// is kept at its own distance (the format's default where it gives none);
/// one that names no wrap style is kept at none; one with another wrap
/// style is left out.
TextWraps readTextWraps(const Bytes& contents, const Bytes& escher);

} // namespace zentrope::render
