// Reading a text frame from a text object's start call.
#include "render/text/text_frame.h"

#include "render/model/drawing_calls.h"
#include "render/model/property_reading.h"

#include <algorithm>

namespace zentrope::render {

// Any missing property falls back to a default: lengths to 0, so an empty list gives a zero-size
// frame at the origin with one column, no hyphenation, no inline objects and no obstacles. chained
// is never set here and stays false.
TextFrame textFrameOf(const librevenge::RVNGPropertyList& properties)
{
    TextFrame frame;
    frame.bounds = QRectF(lengthInInches(properties, "svg:x", 0), lengthInInches(properties, "svg:y", 0),
                          lengthInInches(properties, "svg:width", 0), lengthInInches(properties, "svg:height", 0));
    frame.paddingLeft = lengthInInches(properties, "fo:padding-left", 0);
    frame.paddingRight = lengthInInches(properties, "fo:padding-right", 0);
    frame.paddingTop = lengthInInches(properties, "fo:padding-top", 0);
    frame.paddingBottom = lengthInInches(properties, "fo:padding-bottom", 0);
    // Tagged as a length, but the number is degrees.
    frame.rotationDegrees = numberValue(properties, "librevenge:rotate", 0);
    frame.verticalAlignment = textValue(properties, "draw:textarea-vertical-align");
    // libmspub gives a gap to nearly every box; only the count makes columns.
    frame.columnCount = std::max(1, static_cast<int>(numberValue(properties, "fo:column-count", 1)));
    frame.columnGap = lengthInInches(properties, "fo:column-gap", 0);
    const librevenge::RVNGProperty* hyphenate = properties[hyphenateProperty];
    // A missing property means no hyphenation; any nonzero int turns it on.
    frame.hyphenate = hyphenate && hyphenate->getInt() != 0;
    frame.hyphenationZone = lengthInInches(properties, hyphenationZoneProperty, 0);
    // Objects are kept in the child vector's order, with their margins as left, top, right,
    // bottom.
    if (const librevenge::RVNGPropertyListVector* objects = properties.child(inlineObjectsProperty))
        for (unsigned long index = 0; index < objects->count(); ++index) {
            const librevenge::RVNGPropertyList& object = (*objects)[index];
            frame.inlineObjects.push_back(
                {QSizeF(lengthInInches(object, "svg:width", 0), lengthInInches(object, "svg:height", 0)),
                 QMarginsF(lengthInInches(object, "fo:margin-left", 0), lengthInInches(object, "fo:margin-top", 0),
                           lengthInInches(object, "fo:margin-right", 0), lengthInInches(object, "fo:margin-bottom", 0))});
        }
    if (const librevenge::RVNGPropertyListVector* rects = properties.child(wrapAroundProperty))
        for (unsigned long index = 0; index < rects->count(); ++index) {
            const librevenge::RVNGPropertyList& rect = (*rects)[index];
            // Unlike hyphenate, a missing flag here means true: only an explicit 0 lets the part
            // of a line below its baseline pass over the rectangle.
            const librevenge::RVNGProperty* wholeLine = rect[wrapWholeLineProperty];
            frame.wrapAround.push_back({QRectF(lengthInInches(rect, "svg:x", 0), lengthInInches(rect, "svg:y", 0),
                                               lengthInInches(rect, "svg:width", 0), lengthInInches(rect, "svg:height", 0)),
                                        !wholeLine || wholeLine->getInt() != 0});
        }
    return frame;
}

} // namespace zentrope::render
