// Reading each picture shape's adjustments from the Escher stream.
#include "render/readers/picture_adjustments.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

#include <algorithm>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;

// Builds the adjustments from the shape's properties. A property the shape lacks keeps the field's
// default, so a shape with none of them equals PictureAdjustments{}.
PictureAdjustments adjustmentsOf(const EscherShape& shape)
{
    PictureAdjustments adjustments;
    // The unsigned property is read as signed before dividing. A stored 16384 gives 0.5,
    // 0xFFFFC000 gives -0.5, and anything past ±32768 is clamped to ±1.
    if (const auto brightness = shape.property(escher::PictureBrightnessProperty))
        adjustments.brightness = std::clamp(static_cast<std::int32_t>(*brightness) / 32768.0, -1.0, 1.0);
    // Contrast is read as signed in the same way but not clamped: a stored 131072 scales by 2.
    if (const auto contrast = shape.property(escher::PictureContrastProperty))
        adjustments.contrast = static_cast<std::int32_t>(*contrast) / 65536.0;
    adjustments.recolor = shape.tertiaryProperty(escher::PictureRecolorProperty);
    adjustments.transparent = shape.property(escher::PictureTransparentProperty);
    return adjustments;
}

} // namespace

std::map<std::uint32_t, PictureAdjustments> readPictureAdjustments(const Bytes& escherStream)
{
    std::map<std::uint32_t, PictureAdjustments> adjustments;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
        if (number == shape.clientData.end())
            continue;
        const PictureAdjustments found = adjustmentsOf(shape);
        // Shapes left unchanged get no entry, so a missing sequence number means no adjustment.
        if (found != PictureAdjustments{})
            adjustments.emplace(number->second, found);
    }
    return adjustments;
}

} // namespace zentrope::render
