// A paragraph's alignment and tab stops from its fo: and style: properties.
#include "render/text/paragraph_options.h"

#include "render/model/property_reading.h"

#include <QTextBoundaryFinder>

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

QList<QTextOption::Tab> tabsOf(const librevenge::RVNGPropertyList& paragraph, double dotsPerInch)
{
    QList<QTextOption::Tab> tabs;
    const librevenge::RVNGPropertyListVector* stops = paragraph.child("style:tab-stops");
    if (!stops)
        return tabs;
    for (unsigned long index = 0; index < stops->count(); ++index) {
        const librevenge::RVNGPropertyList& stop = (*stops)[index];
        const QString type = textValue(stop, "style:type");
        const QTextOption::TabType tabType = type == "right" ? QTextOption::RightTab
            : type == "center"                               ? QTextOption::CenterTab
            : type == "char"                                 ? QTextOption::DelimiterTab
                                                             : QTextOption::LeftTab;
        const QString delimiter = textValue(stop, "style:char");
        tabs.append(QTextOption::Tab(lengthInInches(stop, "style:position", 0) * dotsPerInch, tabType,
                                     delimiter.isEmpty() ? QChar() : delimiter.front()));
    }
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

QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph, const QString& text, double dotsPerInch)
{
    QTextOption option(alignmentOf(paragraph));
    // Breaking at word boundaries, Qt looks again for the end of a word on
    // every line it breaks inside it, which grows with the square of a long
    // word. Where the text has no boundary at all, breaking anywhere gives
    // the same lines in a fraction of the time.
    option.setWrapMode(hasLineBreak(text) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
    option.setTabStopDistance(0.5 * dotsPerInch);
    option.setUseDesignMetrics(true);
    option.setTabs(tabsOf(paragraph, dotsPerInch));
    return option;
}

} // namespace zentrope::render
