// How Qt's text layout breaks and aligns a paragraph's lines: its
// alignment, its tab stops, and breaks at word boundaries (anywhere in a
// word too long for its line).
#pragma once

#include <librevenge/librevenge.h>

#include <QString>
#include <QTextOption>

namespace zentrope::render {

/// How the lines of a paragraph whose text is `text` break: at word
/// boundaries (anywhere in a word too long for its line), or anywhere when
/// the text has no boundary at all.
QTextOption::WrapMode wrapModeOf(const QString& text);

/// The text option of a line of paragraph that starts and ends so far from
/// its text area's left edge, for a layout whose font has the resolution of
/// the device it is laid out for.
QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph, QTextOption::WrapMode wrapMode, double lineStartInches,
                         double lineEndInches);

} // namespace zentrope::render
