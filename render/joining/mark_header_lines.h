// Documents of the older layout set every face's lines by its horizontal
// header: their spans say so.
#pragma once

#include "render/model/spooled_document.h"

namespace zentrope::render {

/// Marks every span of document with linesByHeaderProperty.
void markLinesByHeader(SpooledDocument& document);

} // namespace zentrope::render
