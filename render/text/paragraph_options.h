// How Qt's text layout breaks and aligns a paragraph's lines: its
// alignment, its tab stops, and breaks at word boundaries (anywhere in a
// word too long for its line).
#pragma once

#include <librevenge/librevenge.h>

#include <QTextOption>

namespace zentrope::render {

/// The text option of a line of paragraph that starts and ends so far from
/// its text area's left edge, for a layout whose font has the resolution of
/// the device it is laid out for.
QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph, double lineStartInches, double lineEndInches);

} // namespace zentrope::render
