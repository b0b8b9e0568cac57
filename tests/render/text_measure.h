// Measuring text for the line-breaking tests: the width a line must have to
// hold a given text and no more.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

namespace zentrope::render::testing {

/// The natural width of text set in font on one line that never wraps.
inline double unwrappedWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption unwrapped;
    unwrapped.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(unwrapped);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

} // namespace zentrope::render::testing
