// Pictures' crops, which libmspub leaves out (its svg:clip-path is the wrap
// outline, not the crop): Publisher keeps them as the picture shape's
// properties in the Escher stream (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>

namespace zentrope::render {

/// How much of a picture is cut off at each edge, as a fraction of its
/// width or height (negative: a blank margin).
struct Crop {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const Crop&) const = default;
};

/// The crop of each shape of escher, the Escher stream, that has one, by
/// the sequence number of the shape's Contents chunk.
std::map<std::uint32_t, Crop> readPictureCrops(const Bytes& escher);

} // namespace zentrope::render
