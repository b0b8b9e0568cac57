// How Qt's text layout breaks and aligns a paragraph's lines: its
// alignment, its tab stops, and breaks at word boundaries (anywhere in a
// word too long for its line).
#pragma once

#include <librevenge/librevenge.h>

#include <QString>
#include <QTextOption>

namespace zentrope::render {

/// The text option of paragraph, whose text is `text`, laid out at
/// dotsPerInch device units an inch.
QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph, const QString& text, double dotsPerInch);

} // namespace zentrope::render
