// Marking the style calls that fill a shape with a gradient with the
// shape's focus.
#include "render/joining/add_gradient_focus.h"

#include "render/joining/shape_keys.h"

#include <optional>

namespace zentrope::render {

void addGradientFocus(const std::map<std::uint32_t, int>& focus, SpooledDocument& document)
{
    if (focus.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex)
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            const auto shape = fillsWithGradient(call) ? shapeKeyOf(call) : std::nullopt;
            const auto found = shape ? focus.find(*shape) : focus.end();
            if (found != focus.end())
                call.properties.insert(fillFocusProperty, found->second);
        }
}

} // namespace zentrope::render
