// The heights a laid-out line of text takes: how far below a box's top its
// first baseline lies, and the room a line takes at its paragraph's
// spacing. A run's face measures (fonts/face_measures.h) count, not the
// stand-in's own, where the original's are known.
#pragma once

#include "render/text/paragraph_collection.h"

#include <QTextCharFormat>
#include <QTextLayout>

namespace zentrope::render {

/// How far below the top of a box the baseline of line lies when it is the
/// box's first line: the largest first baseline of its fonts (the layout's
/// font, of original face emptyFace, when the line has no format of its
/// own), in device units.
/// A list item's first line also holds its label, set in labelFace (null:
/// none), whose face counts as the line's own do.
double firstBaselineOf(const QTextLayout& layout, const QTextLine& line, const QTextCharFormat& emptyFace, double dotsPerInch,
                       const QTextCharFormat* labelFace = nullptr);

/// The height the inline objects of line ask for at single spacing, each
/// with its distances above and below; 0 without objects.
double objectLineHeightOf(const TextParagraph& paragraph, const QTextLine& line, double dotsPerInch);

/// The height a line takes at single spacing (the largest of its fonts),
/// scaled by a proportional line height or replaced by a fixed one.
double lineHeightOf(const QTextLayout& layout, const QTextLine& line, const TextParagraph& paragraph, double dotsPerInch,
                    const QTextCharFormat* labelFace = nullptr);

} // namespace zentrope::render
