// Pictures' adjustments (readers/picture_adjustments.h) put on the style
// calls libmspub made for the pictures.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/picture_adjustments.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// Adds to each style call of document that stretches a picture over a
/// shape the adjustments of that shape (its "zentrope:shape" key), as the
/// picture- properties of model/drawing_calls.h, with palette colours named
/// from palette; a shape without adjustments leaves its call as it is.
void addPictureAdjustments(const std::map<std::uint32_t, PictureAdjustments>& adjustments, const std::vector<std::uint32_t>& palette,
                           SpooledDocument& document);

} // namespace zentrope::render
