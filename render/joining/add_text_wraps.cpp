// Putting on each text object the rectangles its box's text flows around.
#include "render/joining/add_text_wraps.h"

#include "render/joining/shape_keys.h"

#include <optional>

namespace zentrope::render {

// Handles each StartTextObject whose shape key is a box in wraps, giving one rectangle per
// obstacle. An empty map returns before any page is walked.
void addTextWraps(const TextWraps& wraps, SpooledDocument& document)
{
    if (wraps.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        // Obstacle bounds are measured from the page centre, and adding half the page size moves
        // them to page coordinates. On an 8.5 × 11 inch page, an x of −1 becomes 3.25.
        const double centreX = document.page(pageIndex).widthInches / 2, centreY = document.page(pageIndex).heightInches / 2;
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            const auto shape = call.kind == DrawingCallKind::StartTextObject ? shapeKeyOf(call) : std::nullopt;
            const auto wrap = shape ? wraps.find(*shape) : wraps.end();
            if (wrap == wraps.end())
                continue;
            librevenge::RVNGPropertyListVector rects;
            for (const WrapObstacle& obstacle : wrap->second) {
                librevenge::RVNGPropertyList rect;
                rect.insert("svg:x", obstacle.bounds.x + centreX);
                rect.insert("svg:y", obstacle.bounds.y + centreY);
                rect.insert("svg:width", obstacle.bounds.width);
                rect.insert("svg:height", obstacle.bounds.height);
                rect.insert(wrapWholeLineProperty, obstacle.wholeLine);
                rects.append(rect);
            }
            // A box with no obstacles still gets an empty vector.
            call.properties.insert(wrapAroundProperty, rects);
        }
    }
}

} // namespace zentrope::render
