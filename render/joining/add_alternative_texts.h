// Pictures' alternative texts (readers/alternative_texts.h) put on the
// style calls libmspub made for the pictures.
#pragma once

#include "render/model/spooled_document.h"

#include <cstdint>
#include <map>
#include <string>

namespace zentrope::render {

/// Adds to each style call of document that stretches a picture over a
/// shape the alternative text of that shape (its "zentrope:shape" key), as
/// alternativeTextProperty; a shape without one leaves its call as it is.
void addAlternativeTexts(const std::map<std::uint32_t, std::u16string>& texts, SpooledDocument& document);

} // namespace zentrope::render
