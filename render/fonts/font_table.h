// The faces that stand in for the fonts Publisher documents name, and the
// widths the originals are known to have. The renderer asks here before
// fontconfig: fontconfig's own fallback for an unknown name is DejaVu, much
// wider than most of the faces Publisher documents use, and lines then break
// where Publisher did not break them.
//
// The table and the widths are data (render/fonts/substitutes.tsv and
// original_widths.tsv, compiled in as resources); what each face resolves to
// on this machine is worked out once per face and kept.
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <vector>

namespace zentrope::render {

/// How well a stand-in matches the original.
enum class SubstituteKind {
    Twin,   ///< the same advance widths
    Fitted, ///< the closest face; runs are scaled to the original's widths
    Look,   ///< the closest look; the original's widths are unknown
};

/// One entry of the table.
struct FontSubstitute {
    QString originalName;
    SubstituteKind kind = SubstituteKind::Look;
    QString family;
    /// The CSS weight (400 regular, 700 bold) the stand-in is set in; 0
    /// keeps the run's own weight.
    int weight = 0;
    /// The Debian package that holds the face.
    QString package;
};

/// The entry for a font name (compared without regard to case or
/// surrounding spaces), or nothing when the table does not hold the name.
const FontSubstitute* substituteFor(const QString& fontName);

/// Every entry, in the table's order.
const std::vector<FontSubstitute>& substituteTable();

/// Sets font (already given the run's size, weight and slant) in the font
/// the painted document embeds under fontName, or else in the stand-in for
/// fontName. A name the table does not hold, or whose stand-in this machine
/// lacks, is left to fontconfig; a lacked stand-in is noted for
/// takeLackedFaces.
void applySubstitute(QFont& font, const QString& fontName);

/// The style key of the recorded widths: "Regular", "Bold", "Italic" or
/// "BoldItalic".
QString styleKeyOf(bool bold, bool italic);

/// The recorded advance width of character in fontName's style, in 1/1000
/// em, when the data holds it.
std::optional<double> originalWidth(const QString& fontName, const QString& styleKey, char16_t character);

/// The ascender, descender (negative below the baseline) and line gap, in
/// ems, that Publisher sets a face's lines with.
struct VerticalMeasures {
    double ascender = 0;
    double descender = 0;
    double lineGap = 0;
    /// The typographic ascender and line gap: where Publisher puts a box's
    /// first baseline, whichever measures set its lines.
    double firstBaseline = 0;
};

/// The recorded vertical measures of fontName in the style given (its
/// regular style's when that style is not recorded), when the data holds
/// them.
std::optional<VerticalMeasures> originalVerticalMeasures(const QString& fontName, const QString& styleKey);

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

/// The original names of the faces the table names that were needed and
/// found missing on this machine since the last call, sorted; clears them.
std::vector<std::string> takeLackedFaces();

} // namespace zentrope::render
