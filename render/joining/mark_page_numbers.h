// The page numbers of the stories that hold them (readers/page_number_fields.h)
// put into the text objects libmspub drew for those stories.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/page_number_fields.h"

#include <vector>

namespace zentrope::render {

/// Turns the page numbers of the text objects that show one of stories
/// (their "zentrope:story" key) into the page-number field code. libmspub
/// passes a story's characters on in order, its paragraph and line ends as
/// calls of their own.
void markPageNumbers(SpooledDocument& document, const std::vector<PageNumberStory>& stories);

} // namespace zentrope::render
