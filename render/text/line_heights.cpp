// Line heights from the face measures of the fonts on a line.
#include "render/text/line_heights.h"

#include "render/fonts/face_measures.h"
#include "render/model/property_reading.h"
#include "render/text/span_format.h"

#include <algorithm>

namespace zentrope::render {
namespace {

// The measures of the face of a run set in font with format's original face.
FaceMeasures measuresOf(const QTextCharFormat& format, const QFont& font)
{
    return faceMeasuresOf(originalNameOf(format), originalStyleOf(format), font, lineMeasuresOf(format));
}

// The largest of a measure over the fonts of a line (the layout's font, of
// original face emptyFace, when the line has no format of its own), in
// device units.
template <typename Measure>
double largestOnLine(const QTextLayout& layout, const QTextLine& line, const QTextCharFormat& emptyFace, double dotsPerInch,
                     const QTextCharFormat* labelFace, Measure measure)
{
    const auto inUnits
        = [&](const QFont& font, const FaceMeasures& measures) { return font.pointSizeF() / 72.0 * dotsPerInch * measure(measures); };
    const int start = line.textStart(), end = line.textStart() + line.textLength();
    double largest = 0;
    bool found = false;
    for (const QTextLayout::FormatRange& range : layout.formats())
        if (range.start < end && range.start + range.length > start) {
            largest = std::max(largest, inUnits(range.format.font(), measuresOf(range.format, range.format.font())));
            found = true;
        }
    if (!found)
        largest = inUnits(layout.font(), measuresOf(emptyFace, layout.font()));
    // A label's face makes its line as tall as Publisher's (a Symbol bullet's
    // line stands taller than the Tw Cen MT beside it).
    if (labelFace)
        largest = std::max(largest, inUnits(labelFace->font(), measuresOf(*labelFace, labelFace->font())));
    return largest;
}

} // namespace

double firstBaselineOf(const QTextLayout& layout, const QTextLine& line, const QTextCharFormat& emptyFace, double dotsPerInch,
                       const QTextCharFormat* labelFace)
{
    return largestOnLine(layout, line, emptyFace, dotsPerInch, labelFace,
                         [](const FaceMeasures& measures) { return measures.firstBaselineEms; });
}

double objectLineHeightOf(const TextParagraph& paragraph, const QTextLine& line, double dotsPerInch)
{
    double height = 0;
    for (const AnchoredObject& object : paragraph.objects)
        if (object.position >= line.textStart() && object.position < line.textStart() + line.textLength())
            height = std::max(height,
                              (object.room.size.height() + object.room.distances.top() + object.room.distances.bottom()) * dotsPerInch);
    return height;
}

double lineHeightOf(const QTextLayout& layout, const QTextLine& line, const TextParagraph& paragraph, double dotsPerInch,
                    const QTextCharFormat* labelFace)
{
    const double singleHeight = std::max(objectLineHeightOf(paragraph, line, dotsPerInch),
                                         largestOnLine(layout, line, paragraph.lastFace, dotsPerInch, labelFace,
                                                       [](const FaceMeasures& measures) { return measures.singleLineEms; }));
    const librevenge::RVNGProperty* lineHeight = paragraph.properties["fo:line-height"];
    if (!lineHeight)
        return singleHeight;
    if (lineHeight->getUnit() == librevenge::RVNG_PERCENT || lineHeight->getUnit() == librevenge::RVNG_GENERIC)
        return singleHeight * std::clamp(lineHeight->getDouble(), 0.1, 10.0);
    return lengthInInches(paragraph.properties, "fo:line-height", 0) * dotsPerInch;
}

} // namespace zentrope::render
