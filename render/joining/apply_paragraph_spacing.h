// Giving libmspub's paragraphs the spacing and list labels Publisher sets
// them with, as the stored paragraphs tell them (readers/paragraph_spacing.h).
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/paragraph_spacing.h"

#include <cstdint>
#include <set>
#include <vector>

namespace zentrope::render {

/// Gives each paragraph of document the spacing (and the label, as
/// listLabelProperty) of the stored paragraph of the same letters and
/// digits, taken in order; paragraphs without one keep theirs. The text of
/// inline objects, read from the stream as it is, is left as it is, and the
/// stored paragraphs of its stories (ownStories) match no other.
void applyParagraphSpacing(SpooledDocument& document, const std::vector<StoredParagraph>& paragraphs,
                           const std::set<std::uint32_t>& ownStories = {});

} // namespace zentrope::render
