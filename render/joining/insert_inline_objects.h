// The objects anchored in the stories' text (readers/inline_objects.h) put
// into the text objects that show those stories.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/inline_objects.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// Gives each text object of document whose story (its "zentrope:story"
/// key) holds inline objects inlineObjectsProperty (each object's svg:width
/// and svg:height and its distances as fo:margin-*, in the order of its
/// U+FFFC characters). The text of such an object, as storyCalls give it by
/// story, follows the box's own text before its end, as a text object of the
/// object's size and insets marked inlineObjectProperty with the object's
/// index and keyed with the object's story.
void insertInlineObjects(SpooledDocument& document, const InlineStories& stories,
                         const std::map<std::uint32_t, std::vector<DrawingCall>>& storyCalls);

} // namespace zentrope::render
