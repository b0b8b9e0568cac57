// Marking the style calls that stretch a picture over a shape with the
// shape's adjustments.
#include "render/joining/add_picture_adjustments.h"

#include "render/joining/shape_keys.h"
#include "render/readers/palette.h"

#include <optional>

namespace zentrope::render {

// Handles each picture-stretching style call whose shape key has adjustments. Calls of other
// kinds, or calls without a key, are untouched, and an empty map returns before any page is
// walked.
void addPictureAdjustments(const std::map<std::uint32_t, PictureAdjustments>& adjustments, const std::vector<std::uint32_t>& palette,
                           SpooledDocument& document)
{
    if (adjustments.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex)
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            const auto shape = stretchesPicture(call) ? shapeKeyOf(call) : std::nullopt;
            const auto found = shape ? adjustments.find(*shape) : adjustments.end();
            if (found == adjustments.end())
                continue;
            const PictureAdjustments& picture = found->second;
            librevenge::RVNGPropertyList& style = call.properties;
            // Contrast and brightness are always written for a matched shape.
            style.insert(pictureContrastProperty, picture.contrast);
            style.insert(pictureBrightnessProperty, picture.brightness);
            // Recolor and transparent are optional. When one is absent, nothing is written for it,
            // and any value the call already has stays.
            if (picture.recolor)
                style.insert(pictureRecolorProperty, colorName(*picture.recolor, palette).c_str());
            if (picture.transparent)
                style.insert(pictureTransparentProperty, colorName(*picture.transparent, palette).c_str());
        }
}

} // namespace zentrope::render
