// Marking the text objects libmspub drew for the boxes whose text flows
// around the shapes laid over them (readers/text_wrap.h).
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/text_wrap.h"

#include <vector>

namespace zentrope::render {

/// Marks the text objects of document that are one of boxes with
/// wrapAroundProperty. A text object is one of boxes when its frame is the
/// box's, to a hundredth of an inch; the page size places the box.
void addTextWraps(const std::vector<WrappedTextBox>& boxes, SpooledDocument& document);

} // namespace zentrope::render
