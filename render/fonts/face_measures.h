// The vertical measures a run's lines are set with, in ems: the original
// face's, as Publisher sets it, where they are recorded (font_data.h); else
// the stand-in's typographic values or its horizontal header's, whichever
// are the smaller, as some stand-ins (Debian's Roboto) carry typographic
// values as tall as their whole line.
#pragma once

#include "render/fonts/font_data.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

namespace zentrope::render {

struct FaceMeasures {
    /// Ascender and line gap: how far below the top of a box the baseline
    /// of its first line lies, whatever the line spacing. Publisher's first
    /// baselines agree with it for Calibri, Cambria, Times New Roman and
    /// Roboto.
    double firstBaselineEms = 0;
    /// Ascender, descender and line gap: the height of a line at single
    /// spacing. Publisher's single spacing agrees with it for Calibri,
    /// Georgia and Times New Roman.
    double singleLineEms = 0;
};

/// The measures of text in the font named originalName, in the style
/// styleKey (font_data.h), set in standIn; a recorded original's lines are
/// set by the measures given.
FaceMeasures faceMeasuresOf(const QString& originalName, const QString& styleKey, const QFont& standIn,
                            LineMeasures lines = LineMeasures::ByTableVersion);

/// A face's ascender, descender (negative below the baseline) and line gap
/// as one of its OpenType tables holds them, in font units.
struct TableMeasures {
    std::int16_t ascender = 0;
    std::int16_t descender = 0;
    std::int16_t lineGap = 0;
};

/// The typographic measures of os2, an OS/2 table (sTypoAscender,
/// sTypoDescender, sTypoLineGap); none when the table is too short to hold
/// them.
std::optional<TableMeasures> typographicMeasuresOf(const QByteArray& os2);

/// The measures of hhea, a horizontal header table (ascender, descender,
/// lineGap); none when the table is too short to hold them.
std::optional<TableMeasures> horizontalHeaderMeasuresOf(const QByteArray& hhea);

} // namespace zentrope::render
