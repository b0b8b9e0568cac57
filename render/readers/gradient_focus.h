// How gradient fills lay their colours out (their focus), which libmspub
// reads but passes on as Publisher does not draw it for a negative focus:
// kept as the shape's properties in the Escher stream (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>

namespace zentrope::render {

/// The focus (a signed percentage, pubformat::escher::FillFocusProperty) of
/// each shape of escher, the Escher stream, filled with a gradient that
/// gives one, by the sequence number of the shape's Contents chunk.
std::map<std::uint32_t, int> readGradientFocus(const Bytes& escher);

} // namespace zentrope::render
