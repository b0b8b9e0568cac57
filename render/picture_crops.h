// Pictures' crops, which libmspub leaves out (its svg:clip-path is the wrap
// outline, not the crop): Publisher keeps them as the picture shape's
// properties in the Escher stream (pubformat/escher.h).
#pragma once

#include "render/publisher_records.h"
#include "render/spooled_document.h"

namespace zentrope::render {

/// Names of the properties addPictureCrops adds to a stretched picture's
/// style call: how much of the picture is cut off at each edge, as a
/// fraction of its width or height (negative: a blank margin).
inline constexpr const char* cropLeftProperty = "zentrope:crop-left";
inline constexpr const char* cropTopProperty = "zentrope:crop-top";
inline constexpr const char* cropRightProperty = "zentrope:crop-right";
inline constexpr const char* cropBottomProperty = "zentrope:crop-bottom";

/// Adds the crops escher, the Escher stream, gives each picture shape to the
/// style call of document that fills the shape with its picture (the call's
/// "zentrope:shape" key names the shape); a shape without a crop leaves its
/// call as it is.
void addPictureCrops(const Bytes& escher, SpooledDocument& document);

} // namespace zentrope::render
