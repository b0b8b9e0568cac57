// Hyphenation points from the patterns of the text's language (libhyphen
// with the dictionaries of Debian's hyphen-* packages, the ones LibreOffice
// uses), marked as soft hyphens: the line breaker may break a word there and
// then shows a hyphen.
#pragma once

#include <QString>

namespace zentrope::render {

/// text with a soft hyphen at each hyphenation point of its words, for the
/// language ("en", "es") and country ("US", may be empty) given; text
/// unchanged when no dictionary for the language is installed.
QString withHyphenationPoints(const QString& text, const QString& language, const QString& country);

} // namespace zentrope::render
