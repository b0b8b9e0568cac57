// Marking the style calls that stretch a picture over a shape with the
// shape's crop.
#include "render/joining/add_picture_crops.h"

#include "render/joining/shape_keys.h"

#include <optional>

namespace zentrope::render {

// Handles each picture-stretching call whose shape key has a crop. The four crop values are
// inserted as stored, with no unit conversion. Other calls are untouched, and an empty map returns
// at once.
void addPictureCrops(const std::map<std::uint32_t, Crop>& crops, SpooledDocument& document)
{
    if (crops.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex)
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            const auto shape = stretchesPicture(call) ? shapeKeyOf(call) : std::nullopt;
            const auto crop = shape ? crops.find(*shape) : crops.end();
            if (crop == crops.end())
                continue;
            librevenge::RVNGPropertyList& style = call.properties;
            style.insert(cropLeftProperty, crop->second.left);
            style.insert(cropTopProperty, crop->second.top);
            style.insert(cropRightProperty, crop->second.right);
            style.insert(cropBottomProperty, crop->second.bottom);
        }
}

} // namespace zentrope::render
