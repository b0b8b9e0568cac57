// How Publisher changes a picture as it shows it, which libmspub leaves out
// or passes only in part: its brightness and contrast, a colour it recolours
// the picture with and a colour left transparent, kept as the picture
// shape's properties in the Escher stream (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <map>
#include <optional>

namespace zentrope::render {

/// A picture's adjustments; the defaults leave it as it is.
struct PictureAdjustments {
    /// From -1 (black) through 0 (unchanged) to 1 (white).
    double brightness = 0;
    /// The factor the pixels' distance from mid-grey is scaled by.
    double contrast = 1;
    /// The colour (0x00BBGGRR, or 0x08nnnnnn: the palette's colour n) the
    /// picture is recoloured with.
    std::optional<std::uint32_t> recolor;
    /// The colour (0x00BBGGRR) whose pixels are left out.
    std::optional<std::uint32_t> transparent;

    bool operator==(const PictureAdjustments&) const = default;
};

/// The adjustments of each shape of escher, the Escher stream, that has
/// some, by the sequence number of the shape's Contents chunk.
std::map<std::uint32_t, PictureAdjustments> readPictureAdjustments(const Bytes& escher);

} // namespace zentrope::render
