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

/// The rectangles each text box's text flows around (grown by the distance
/// text keeps from each shape, the format's default where the shape gives
/// none), by the sequence number of the box's shape chunk. Positions are
/// from the centre of the page, in inches, as the file keeps them.
using TextWraps = std::map<std::uint32_t, std::vector<PageRect>>;

/// The text boxes of a document whose text flows around shapes, from its
/// Contents and Escher streams; shapes inside groups are placed through
/// their groups' coordinates.
TextWraps readTextWraps(const Bytes& contents, const Bytes& escher);

} // namespace zentrope::render
