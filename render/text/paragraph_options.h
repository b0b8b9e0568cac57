// How Qt's text layout breaks and aligns a paragraph's lines: its
// alignment, its tab stops, and breaks at word boundaries (anywhere in a
// word too long for its line).
#pragma once

#include <librevenge/librevenge.h>

#include <QTextOption>

namespace zentrope::render {

/// The text option of paragraph, for a layout whose font has the
/// resolution of the device it is laid out for.
QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph);

} // namespace zentrope::render
