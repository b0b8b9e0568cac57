// Pictures' crops, which libmspub leaves out (its svg:clip-path is the wrap
// outline, not the crop): Publisher keeps them as the picture shape's
// properties in the Escher stream (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"
#include "render/model/spooled_document.h"

namespace zentrope::render {

/// Adds the crops escher, the Escher stream, gives pictures to the style calls
/// of document that fill a shape with them. libmspub's calls do not say which
/// shape they draw, so a picture is known by its data, found through the
/// picture store in delay, the delay stream: a raster picture by its last
/// bytes, a metafile by its size. When shapes crop the same picture
/// differently, its n-th use in drawing order takes the n-th shape's crop in
/// stream order.
void addPictureCrops(const Bytes& escher, const Bytes& delay, SpooledDocument& document);

} // namespace zentrope::render
