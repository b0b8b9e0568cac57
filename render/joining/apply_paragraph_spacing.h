// The spacing and labels of the stored paragraphs
// (readers/paragraph_spacing.h) put on the paragraphs libmspub drew.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/paragraph_spacing.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// Gives each paragraph of the text and table objects of document that show
/// a story (their "zentrope:story" key) the spacing, the label (as
/// listLabelProperty) and the heading style (as headingStyleProperty) of the
/// story's stored paragraph of its place. An
/// object whose paragraphs are not as many as its story's stored ones (text
/// libmspub cut otherwise), and objects without a story, keep theirs.
void applyParagraphSpacing(SpooledDocument& document, const std::map<std::uint32_t, std::vector<StoredParagraph>>& paragraphs);

} // namespace zentrope::render
