// Pictures' crops (readers/picture_crops.h) put on the style calls libmspub
// made for the pictures.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/picture_crops.h"

#include <map>
#include <vector>

namespace zentrope::render {

/// Adds the crops to the style calls of document that fill a shape with a
/// picture of crops. libmspub's calls do not say which shape they draw, so a
/// picture is known by its data: a raster picture by its last bytes, a
/// metafile by its size. When shapes crop the same picture differently, its
/// n-th use in drawing order takes the n-th shape's crop in stream order.
void addPictureCrops(const std::map<PictureKey, std::vector<Crop>>& crops, SpooledDocument& document);

} // namespace zentrope::render
