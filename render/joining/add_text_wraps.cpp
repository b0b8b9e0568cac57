// Finding the text objects of the boxes whose text flows around shapes, by
// their frames.
#include "render/joining/add_text_wraps.h"

#include "render/model/property_reading.h"

#include <cmath>

namespace zentrope::render {
namespace {

// Frames agree within a hundredth of an inch (libmspub rounds nothing, but
// the file's EMU are whole numbers).
constexpr double frameTolerance = 0.01;

bool near(double a, double b)
{
    return std::abs(a - b) <= frameTolerance;
}

} // namespace

void addTextWraps(const std::vector<WrappedTextBox>& boxes, SpooledDocument& document)
{
    if (boxes.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        const double centreX = document.page(pageIndex).widthInches / 2, centreY = document.page(pageIndex).heightInches / 2;
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            if (call.kind != DrawingCallKind::StartTextObject)
                continue;
            const double x = lengthInInches(call.properties, "svg:x", 0) - centreX,
                         y = lengthInInches(call.properties, "svg:y", 0) - centreY;
            const double width = lengthInInches(call.properties, "svg:width", 0), height = lengthInInches(call.properties, "svg:height", 0);
            for (const WrappedTextBox& box : boxes) {
                if (!near(box.box.x, x) || !near(box.box.y, y) || !near(box.box.width, width) || !near(box.box.height, height))
                    continue;
                librevenge::RVNGPropertyListVector rects;
                for (const PageRect& obstacle : box.obstacles) {
                    librevenge::RVNGPropertyList rect;
                    rect.insert("svg:x", obstacle.x + centreX);
                    rect.insert("svg:y", obstacle.y + centreY);
                    rect.insert("svg:width", obstacle.width);
                    rect.insert("svg:height", obstacle.height);
                    rects.append(rect);
                }
                call.properties.insert(wrapAroundProperty, rects);
                break;
            }
        }
    }
}

} // namespace zentrope::render
