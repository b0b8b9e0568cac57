// Where a laid-out line may end: Qt's line breaker chooses, and these steps
// move a line's end back to an earlier break where Publisher breaks
// differently.
#pragma once

#include <QString>
#include <QTextLine>

namespace zentrope::render {

/// The text position line ends at.
int lineEnd(const QTextLine& line);

/// Lays line out again, width wide, to end at position or as close before
/// it as its glyph clusters allow; true when it ends at position exactly.
bool endLineBy(QTextLine& line, double width, int position);

/// Holds line, laid out width wide over text, to Publisher's breaks between
/// numbers and the separators before them: a line that ends between a
/// solidus or a comma, full stop, colon or semicolon and a digit
/// ("www.example.org/|2017") ends at the break before instead, as the pair
/// table of Unicode's line breaking rules has it (Qt breaks there unless a
/// digit stands before the separator too). The break before is one that is
/// no hyphenation point; a line with no such break keeps its end: it breaks
/// where it must.
void keepDigitsWithSeparators(QTextLine& line, const QString& text, double width);

} // namespace zentrope::render
