// Runs set in a stand-in that is not the original's metric twin are scaled
// to take the room the original face takes (its recorded widths,
// font_data.h), so that lines break where the document's own font broke
// them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

namespace zentrope::render {

/// The horizontal scale that makes text, set in font (the stand-in chosen by
/// applySubstitute, before any scaling), take the room it takes in fontName
/// in the given style: the original's widths where recorded, the style's
/// average ratio for other characters. 1 for twins, for styles without
/// recorded widths, for names the table does not hold and for stand-ins this
/// machine lacks.
double widthFitOf(const QFont& font, const QString& fontName, bool bold, bool italic, QStringView text);

/// Scales font's glyphs and advances horizontally by scale (on top of any
/// stretch it has): whole percents as a stretch, the rest in its percentage
/// letter spacing, so that the advances come out exact.
void scaleHorizontally(QFont& font, double scale);

} // namespace zentrope::render
