// A list item's label as it is drawn: a bullet that is a code of a symbol
// font (Symbol, Wingdings, Webdings) becomes the Unicode character that code
// shows, set in a face that has it.
#pragma once

#include <QFont>
#include <QString>

namespace zentrope::render {

/// A label's text and the font it is set in.
struct ListLabel {
    QString text;
    QFont font;
};

/// The label to draw for label, whose characters are codes of labelFont
/// (empty: of the item's own font), beside text set in runFont: each code a
/// symbol font's table holds as its Unicode character; the label set in
/// labelFont's stand-in, at runFont's size, when that face has every
/// character, else in runFont (whose fallback finds a face that has them).
ListLabel listLabelOf(const QString& label, const QString& labelFont, const QFont& runFont);

} // namespace zentrope::render
