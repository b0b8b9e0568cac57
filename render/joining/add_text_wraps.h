// Marking the text objects libmspub drew for the boxes whose text flows
// around the shapes laid over them (readers/text_wrap.h).
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/text_wrap.h"

namespace zentrope::render {

/// Marks each text object of document whose shape (its "zentrope:shape"
/// key) is one of wraps' boxes with wrapAroundProperty; the page size
/// places the rectangles.
void addTextWraps(const TextWraps& wraps, SpooledDocument& document);

} // namespace zentrope::render
