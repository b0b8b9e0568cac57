// Gradients' focus (readers/gradient_focus.h) put on the style calls
// libmspub made for the gradient fills.
#pragma once

#include "render/model/spooled_document.h"

#include <cstdint>
#include <map>

namespace zentrope::render {

/// Adds to each style call of document that fills a shape with a gradient
/// the focus of that shape (its "zentrope:shape" key) as fillFocusProperty;
/// a shape without one leaves its call as it is.
void addGradientFocus(const std::map<std::uint32_t, int>& focus, SpooledDocument& document);

} // namespace zentrope::render
