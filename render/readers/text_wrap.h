// Text flowing around the shapes laid over its box. A text box's shape chunk
// in the Contents stream lists those shapes; the Escher stream places them
// and says how far text keeps from each. libmspub reads neither, and lays
// the text over them.
#pragma once

#include "render/readers/publisher_records.h"

#include <vector>

namespace zentrope::render {

/// A rectangle on the page in inches, from its top-left corner.
struct PageRect {
    double x = 0, y = 0, width = 0, height = 0;
};

/// A text box whose text flows around other shapes, with their rectangles
/// (grown by the distance text keeps from them). Positions are from the
/// centre of the page, in inches, as the file keeps them.
struct WrappedTextBox {
    PageRect box;
    std::vector<PageRect> obstacles;
};

/// The text boxes of a document whose text flows around shapes, from its
/// Contents and Escher streams. Boxes and shapes placed inside groups are
/// left out (their anchors are relative to the group).
std::vector<WrappedTextBox> readWrappedTextBoxes(const Bytes& contents, const Bytes& escher);

} // namespace zentrope::render
