// A paragraph's alignment and tab stops from its fo: and style: properties.
#include "render/text/paragraph_options.h"

#include "render/model/property_reading.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace zentrope::render {
namespace {

Qt::Alignment alignmentOf(const librevenge::RVNGPropertyList& paragraph)
{
    const QString align = textValue(paragraph, "fo:text-align");
    if (align == "center")
        return Qt::AlignHCenter;
    if (align == "right" || align == "end")
        return Qt::AlignRight;
    if (align == "justify")
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// Qt takes tab positions in pixels at 96 an inch and scales them by the
// resolution of the layout's font (the device's): given in device pixels,
// every stop lands that many times too far (12.5 at 1200 an inch).
constexpr double tabPixelsPerInch = 96;

// Publisher measures every stop from the text area's left edge, whatever
// the paragraph's indents; Qt measures them from the line's start.
constexpr double defaultStopInches = 0.5;

QTextOption::Tab tabAt(double inches, double lineStartInches, QTextOption::TabType type = QTextOption::LeftTab, QChar delimiter = {})
{
    return QTextOption::Tab((inches - lineStartInches) * tabPixelsPerInch, type, delimiter);
}

QList<QTextOption::Tab> tabsOf(const librevenge::RVNGPropertyList& paragraph, double lineStartInches, double lineEndInches)
{
    QList<QTextOption::Tab> tabs;
    double last = 0;
    if (const librevenge::RVNGPropertyListVector* stops = paragraph.child("style:tab-stops")) {
        for (unsigned long index = 0; index < stops->count(); ++index) {
            const librevenge::RVNGPropertyList& stop = (*stops)[index];
            const QString type = textValue(stop, "style:type");
            const QTextOption::TabType tabType = type == "right" ? QTextOption::RightTab
                : type == "center"                               ? QTextOption::CenterTab
                : type == "char"                                 ? QTextOption::DelimiterTab
                                                                 : QTextOption::LeftTab;
            const QString delimiter = textValue(stop, "style:char");
            const double inches = lengthInInches(stop, "style:position", 0);
            last = std::max(last, inches);
            if (inches > lineStartInches)
                tabs.append(tabAt(inches, lineStartInches, tabType, delimiter.isEmpty() ? QChar() : delimiter.front()));
        }
    }
    // The default stops go on past the paragraph's own, to the line's end
    // and one beyond.
    for (double inches = (std::floor(last / defaultStopInches) + 1) * defaultStopInches; inches <= lineEndInches + defaultStopInches;
         inches += defaultStopInches)
        if (inches > lineStartInches)
            tabs.append(tabAt(inches, lineStartInches));
    std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
    return tabs;
}

// Whether a line may break somewhere inside text, not only at its end.
bool hasLineBreak(const QString& text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const qsizetype first = breaks.toNextBoundary();
    return first > 0 && first < text.size();
}

} // namespace

QTextOption::WrapMode wrapModeOf(const QString& text)
{
    // Breaking at word boundaries, Qt looks again for the end of a word on
    // every line it breaks inside it, which grows with the square of a long
    // word. Where the text has no boundary at all, breaking anywhere gives
    // the same lines in a fraction of the time.
    return hasLineBreak(text) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere;
}

QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph, QTextOption::WrapMode wrapMode, double lineStartInches,
                         double lineEndInches)
{
    QTextOption option(alignmentOf(paragraph));
    option.setWrapMode(wrapMode);
    option.setTabStopDistance(defaultStopInches * tabPixelsPerInch);
    option.setUseDesignMetrics(true);
    option.setTabs(tabsOf(paragraph, lineStartInches, lineEndInches));
    return option;
}

} // namespace zentrope::render
