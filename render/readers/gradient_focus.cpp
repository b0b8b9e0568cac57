// Reading the focus of each gradient-filled shape from the Escher stream.
#include "render/readers/gradient_focus.h"

#include "render/readers/escher_shapes.h"

#include "pubformat/escher.h"

namespace zentrope::render {

namespace escher = pubformat::escher;

// A shape is left out unless its client data has a sequence number, its fill type is a gradient
// and it has a focus. The focus is read as signed: 0xFFFFFFCE gives -50.
std::map<std::uint32_t, int> readGradientFocus(const Bytes& escherStream)
{
    std::map<std::uint32_t, int> focus;
    for (const EscherShape& shape : readEscherShapes(escherStream)) {
        const auto number = shape.clientData.find(escher::clientShapeSequenceNumber);
        const auto type = shape.property(escher::FillTypeProperty);
        const auto value = shape.property(escher::FillFocusProperty);
        // emplace keeps the first shape for a repeated sequence number.
        if (number != shape.clientData.end() && type && escher::isGradientFill(*type) && value)
            focus.emplace(number->second, static_cast<std::int32_t>(*value));
    }
    return focus;
}

} // namespace zentrope::render
