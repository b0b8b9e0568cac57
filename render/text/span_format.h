// A run of text as Qt's text layout takes it: its font (the stand-in for the
// font the document names, fitted to the original's widths), colour,
// underline, raise and effects, from the properties of its span and of its
// paragraph. Its format keeps the name and style of the font the document
// asks for: line heights follow the original face's measures where they are
// known.
#pragma once

#include "render/fonts/font_data.h"

#include <librevenge/librevenge.h>

#include <QFont>
#include <QString>
#include <QTextCharFormat>

namespace zentrope::render {

/// The font a run of span in paragraph is set in, before any raise or
/// fitting to the original's widths.
QFont fontOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph);

/// A format that carries only the name and style of the font the document
/// asks for, and which measures set its lines.
QTextCharFormat originalFaceOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph);

/// The name and the style key (font_data.h) of the font the document asks
/// for, as originalFaceOf and formatOf carry them.
QString originalNameOf(const QTextCharFormat& format);
QString originalStyleOf(const QTextCharFormat& format);

/// Makes fontName, in its regular style, the original face format carries.
void setOriginalFace(QTextCharFormat& format, const QString& fontName);

/// Which of the face's tables set the lines of text of format.
LineMeasures lineMeasuresOf(const QTextCharFormat& format);

/// The format of text, a run of span in paragraph; font is set to the run's
/// font, raised and fitted.
QTextCharFormat formatOf(const librevenge::RVNGPropertyList& span, const librevenge::RVNGPropertyList& paragraph, const QString& text,
                         QFont& font);

} // namespace zentrope::render
