// Hyphenation points from the patterns of the text's language (libhyphen
// with the dictionaries of Debian's hyphen-* packages, the ones LibreOffice
// uses), marked as soft hyphens: the line breaker may break a word there and
// then shows a hyphen.
#pragma once

#include <QString>
#include <QTextLine>

namespace zentrope::render {

/// text with a soft hyphen at each hyphenation point of its words, for the
/// language ("en", "es") and country ("US", may be empty) given; text
/// unchanged when no dictionary for the language is installed.
QString withHyphenationPoints(const QString& text, const QString& language, const QString& country);

/// Holds line, laid out width wide over text, to the hyphenation zone: when
/// the line ends at a hyphenation point inside a word that moved whole to
/// the next line would leave no more than zone (both in the layout's units)
/// free at the line's end, the line is laid out again to end before that
/// word. A word that starts the line is broken wherever it must be.
void keepToHyphenationZone(QTextLine& line, const QString& text, double width, double zone);

} // namespace zentrope::render
