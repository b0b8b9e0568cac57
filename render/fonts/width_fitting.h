// Runs set in a stand-in that is not the original's metric twin are scaled
// to take the room the original face takes (its recorded widths,
// font_data.h), so that lines break where the document's own font broke
// them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

#include <optional>

namespace zentrope::render {

/// The horizontal scale that makes text, set in font (the stand-in chosen by
/// applySubstitute, before any scaling), take the room it takes in fontName
/// in the given style: the original's widths where recorded, the style's
/// average ratio for other characters. 1 for twins, for styles without
/// recorded widths, for names the table does not hold and for stand-ins this
/// machine lacks.
double widthFitOf(const QFont& font, const QString& fontName, bool bold, bool italic, QStringView text);

/// A copy of a stand-in face whose glyphs advance by the original face's
/// recorded widths once set at scale (its glyphs keep the stand-in's
/// shapes, stretched by scale); characters without a recorded width advance
/// as the stand-in's, stretched by scale.
struct FittedFace {
    QString family;
    double scale;
};

/// The fitted copy of font's face (the stand-in applySubstitute chose) for
/// fontName in the given style, made and added to the process's fonts on
/// the first asking. Nothing where widthFitOf gives 1 for every text, and
/// for a face whose tables cannot be read.
std::optional<FittedFace> fittedFaceFor(const QFont& font, const QString& fontName, bool bold, bool italic);

/// Scales font's glyphs and advances horizontally by scale (on top of any
/// stretch it has): whole percents as a stretch, the rest in its percentage
/// letter spacing, so that the advances come out exact.
void scaleHorizontally(QFont& font, double scale);

} // namespace zentrope::render
