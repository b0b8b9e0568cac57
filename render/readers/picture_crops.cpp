// Reading each picture shape's crop from the Escher stream.
#include "render/readers/picture_crops.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// The property read as signed and divided by 65536, or 0 when absent: 16384 cuts a quarter of the
// edge, and 0xFFFFC000 adds a quarter as blank margin.
double fraction(const EscherShape& shape, std::uint16_t id)
{
    return static_cast<std::int32_t>(shape.property(id).value_or(0)) / 65536.0;
}

} // namespace

std::map<std::uint32_t, Crop> readPictureCrops(const Bytes& escherStream)
{
    std::map<std::uint32_t, Crop> crops;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        // A shape without a sequence number cannot be matched to its Contents chunk, so its crop
        // is dropped.
        const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
        if (number == shape.clientData.end())
            continue;
        const Crop crop{fraction(shape, escher::CropFromLeftProperty), fraction(shape, escher::CropFromTopProperty),
                        fraction(shape, escher::CropFromRightProperty), fraction(shape, escher::CropFromBottomProperty)};
        // An uncropped shape adds no entry.
        if (crop != Crop{})
            crops.emplace(number->second, crop);
    }
    return crops;
}

} // namespace zentrope::render
