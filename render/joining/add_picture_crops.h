// Pictures' crops (readers/picture_crops.h) put on the style calls libmspub
// made for the pictures.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/picture_crops.h"

#include <cstdint>
#include <map>

namespace zentrope::render {

/// Adds to each style call of document that stretches a picture over a
/// shape the crop of that shape (its "zentrope:shape" key), as cropLeft-,
/// cropTop-, cropRight- and cropBottomProperty; a shape without a crop
/// leaves its call as it is.
void addPictureCrops(const std::map<std::uint32_t, Crop>& crops, SpooledDocument& document);

} // namespace zentrope::render
