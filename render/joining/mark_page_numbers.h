// The page numbers of the stories that hold them (readers/page_number_fields.h)
// put into the text objects libmspub drew for those stories.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/page_number_fields.h"

#include <vector>

namespace zentrope::render {

/// Turns the page numbers of the text objects whose text is one of stories'
/// (paragraph and line ends aside) into the page-number field code.
void markPageNumbers(SpooledDocument& document, const std::vector<PageNumberStory>& stories);

} // namespace zentrope::render
