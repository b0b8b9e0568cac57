#include "render/text/line_ends.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace zentrope::render {
namespace {

bool separatesNumbers(QChar character)
{
    return character == QChar('/') || character == QChar('.') || character == QChar(',') || character == QChar(':')
        || character == QChar(';');
}

// Whether a line may not end at position of text though Qt breaks there.
bool keepsTogether(const QString& text, int position)
{
    return position > 0 && position < text.size() && separatesNumbers(text[position - 1]) && text[position].isDigit();
}

} // namespace

int lineEnd(const QTextLine& line)
{
    return line.textStart() + line.textLength();
}

bool endLineBy(QTextLine& line, double width, int position)
{
    // Qt lays a line out to a number of glyph clusters (tabs count as
    // several) but not to a character position: the largest count that
    // ends the line at or before position is searched for.
    const auto endWith = [&](int clusters) {
        line.setNumColumns(clusters, width);
        return lineEnd(line);
    };
    int low = 0, high = std::max(1, position - line.textStart());
    while (endWith(high) <= position && high < (1 << 20))
        high *= 2;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (endWith(middle) <= position ? low : high) = middle;
    }
    return low > 0 && endWith(low) == position;
}

void keepDigitsWithSeparators(QTextLine& line, const QString& text, double width)
{
    const int end = lineEnd(line);
    if (!keepsTogether(text, end))
        return;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    breaks.setPosition(end);
    // The whole of what may not break moves on, not a piece of it cut at a
    // hyphenation point ("www.ict-" of "www.ictworks.org/2017").
    int earlier = end;
    do
        earlier = breaks.toPreviousBoundary();
    while (earlier > line.textStart() && (keepsTogether(text, earlier) || text[earlier - 1] == QChar(QChar::SoftHyphen)));
    if (earlier <= line.textStart() || !endLineBy(line, width, earlier))
        line.setLineWidth(width);
}

} // namespace zentrope::render
