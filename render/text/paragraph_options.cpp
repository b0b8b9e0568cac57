// A paragraph's alignment and tab stops from its fo: and style: properties.
#include "render/text/paragraph_options.h"

#include "render/model/property_reading.h"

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

QList<QTextOption::Tab> tabsOf(const librevenge::RVNGPropertyList& paragraph)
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
        tabs.append(QTextOption::Tab(lengthInInches(stop, "style:position", 0) * tabPixelsPerInch, tabType,
                                     delimiter.isEmpty() ? QChar() : delimiter.front()));
    }
    return tabs;
}

} // namespace

QTextOption textOptionOf(const librevenge::RVNGPropertyList& paragraph)
{
    QTextOption option(alignmentOf(paragraph));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(0.5 * tabPixelsPerInch);
    option.setUseDesignMetrics(true);
    option.setTabs(tabsOf(paragraph));
    return option;
}

} // namespace zentrope::render
