// Marking the style calls that stretch a picture over a shape with the
// shape's crop.
#include "render/picture_crops.h"

#include "render/escher_shapes.h"
#include "render/shape_keys.h"

#include "pubformat/escher.h"

#include <map>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// Four edge fractions; the all-zero default stands for no crop, and the defaulted comparison lets
// cropsOf tell it apart.
struct Crop {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const Crop&) const = default;
};

// Reads the property as a signed 16.16 fixed-point number, a missing one counting as 0: 16384
// gives 0.25 of the picture's side.
double fraction(const EscherShape& shape, std::uint16_t id)
{
    return static_cast<std::int32_t>(shape.property(id).value_or(0)) / 65536.0;
}

// The crop of each shape that has one, by its Contents sequence number.
std::map<std::uint32_t, Crop> cropsOf(const Bytes& escherStream)
{
    std::map<std::uint32_t, Crop> crops;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        // A shape without a sequence number cannot be matched to any call, so its crop is dropped.
        const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
        if (number == shape.clientData.end())
            continue;
        const Crop crop{fraction(shape, escher::CropFromLeftProperty), fraction(shape, escher::CropFromTopProperty),
                        fraction(shape, escher::CropFromRightProperty), fraction(shape, escher::CropFromBottomProperty)};
        // Only real crops are kept; for a repeated sequence number emplace keeps the first shape's
        // crop.
        if (crop != Crop{})
            crops.emplace(number->second, crop);
    }
    return crops;
}

} // namespace

void addPictureCrops(const Bytes& escherStream, SpooledDocument& document)
{
    const std::map<std::uint32_t, Crop> crops = cropsOf(escherStream);
    if (crops.empty())
        return;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex)
        for (DrawingCall& call : document.callsOfPage(pageIndex)) {
            // Calls that do not stretch a picture, or name no shape, fall through to crops.end()
            // and stay untouched.
            const auto shape = stretchesPicture(call) ? shapeKeyOf(call) : std::nullopt;
            const auto crop = shape ? crops.find(*shape) : crops.end();
            if (crop == crops.end())
                continue;
            // The call is changed in place, through the reference into document's calls.
            librevenge::RVNGPropertyList& style = call.properties;
            style.insert(cropLeftProperty, crop->second.left);
            style.insert(cropTopProperty, crop->second.top);
            style.insert(cropRightProperty, crop->second.right);
            style.insert(cropBottomProperty, crop->second.bottom);
        }
}

} // namespace zentrope::render
