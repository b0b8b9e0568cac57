// What the renderer knows of the fonts Publisher documents name: the faces
// that stand in for them, and the widths and vertical measures the originals
// are known to have, and the characters symbol fonts' codes show. The tables
// are data (render/fonts/substitutes.tsv, original_widths.tsv,
// original_metrics.tsv, original_styles.tsv and symbol_characters.tsv,
// compiled in as resources),
// read once, on first use.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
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
    /// Font files to add to the process's own fonts, for faces outside
    /// fontconfig's folders (Wine's); empty for most.
    QStringList files = {};
};

/// A font or family name as the table compares it: without surrounding
/// spaces, case folded.
QString fontNameKeyOf(const QString& name);

/// The entry for a font name (compared without regard to case or
/// surrounding spaces), or nothing when the table does not hold the name.
const FontSubstitute* substituteFor(const QString& fontName);

/// Every entry, in the table's order.
const std::vector<FontSubstitute>& substituteTable();

/// The style key of the recorded widths: "Regular", "Bold", "Italic" or
/// "BoldItalic".
QString styleKeyOf(bool bold, bool italic);

/// The style of fontName that a run asking for bold and italic is drawn
/// from: that style, or, for a face that lacks it, the nearest style the
/// face has (bold given up before italic). The run takes that style's
/// advances; the bold or slant it lacks is synthesized.
QString drawnStyleKeyOf(const QString& fontName, bool bold, bool italic);

/// The characters whose widths are recorded: printable ASCII.
inline constexpr char16_t firstPrintable = 32, lastPrintable = 126;

constexpr bool isPrintableAscii(char16_t character)
{
    return character >= firstPrintable && character <= lastPrintable;
}

/// Advance widths of the printable ASCII characters, from firstPrintable
/// on, in 1/1000 em; NaN where a width is not recorded.
using AsciiWidths = std::array<double, lastPrintable - firstPrintable + 1>;

/// The recorded widths of fontName in the style given, when the data holds
/// them.
const AsciiWidths* originalWidthsOf(const QString& fontName, const QString& styleKey);

/// The recorded advance width of character in fontName's style, in 1/1000
/// em, when the data holds it.
std::optional<double> originalWidth(const QString& fontName, const QString& styleKey, char16_t character);

/// The ascender, descender (negative below the baseline) and line gap, in
/// ems, that Publisher sets a face's lines with.
struct VerticalMeasures {
    double ascender = 0;
    double descender = 0;
    double lineGap = 0;
    /// The ascender and line gap Publisher puts a box's first baseline
    /// with: the typographic ones, whichever set the lines, but in a
    /// document of the older layout the horizontal header's.
    double firstBaseline = 0;
};

/// Which of a face's tables set its lines.
enum class LineMeasures {
    /// The typographic values of an OS/2 table of version 2 or later, else
    /// the horizontal header's: as Publisher sets most documents.
    ByTableVersion,
    /// The horizontal header's, whatever the OS/2 table: as Publisher sets
    /// documents of an older layout (pubformat/contents.h).
    HorizontalHeader,
};

/// The recorded vertical measures of fontName in the style given (its
/// regular style's when that style is not recorded), set by the measures
/// given, when the data holds them.
std::optional<VerticalMeasures> originalVerticalMeasures(const QString& fontName, const QString& styleKey,
                                                         LineMeasures lines = LineMeasures::ByTableVersion);

/// The Unicode character that code shows in fontName, a symbol font
/// (Symbol, Wingdings, Webdings), whether code is the font's own (below
/// 0x100) or its private-use form (U+F000 + the font's code); nothing for
/// other fonts and for codes the table does not hold.
std::optional<char32_t> symbolCharacterOf(const QString& fontName, char32_t code);

} // namespace zentrope::render
