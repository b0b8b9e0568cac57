// Pictures' crops, which libmspub leaves out (its svg:clip-path is the wrap
// outline, not the crop): Publisher keeps them as the picture shape's
// properties in the Escher stream (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"

#include <compare>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zentrope::render {

/// How much of a picture is cut off at each edge, as a fraction of its
/// width or height (negative: a blank margin).
struct Crop {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const Crop&) const = default;
};

/// The picture's last bytes tell pictures apart; fewer would be a weak key.
inline constexpr std::size_t pictureTailSize = 64;
inline constexpr std::size_t shortestPictureTail = 16;

/// What tells a picture apart in libmspub's calls: a raster picture's last
/// bytes, a metafile's size (libmspub hands metafiles over uncompressed).
struct PictureKey {
    // The end of the copy libmspub makes: it takes the record's length from
    // where the picture begins, so that its copy runs on past the record's
    // end by the picture's offset (within the stream). Then the end of the
    // record, for a copy that ends there.
    std::vector<std::string> tails;
    std::size_t metafileSize = 0;

    auto operator<=>(const PictureKey&) const = default;
};

/// The crops escher, the Escher stream, gives its pictures, found through
/// the picture store in delay, the delay stream: for each picture that some
/// shape crops, one crop per shape that shows it, in stream order.
std::map<PictureKey, std::vector<Crop>> readPictureCrops(const Bytes& escher, const Bytes& delay);

} // namespace zentrope::render
