// The stories' hyperlinks (readers/story_links.h) put into the text objects
// libmspub drew for those stories: the link's text in a span of its own
// that names the address, which the painter turns into a live link.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/story_links.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// Sets the text of each link of the stories of the text objects of
/// document (their "zentrope:story" key) apart in a span of its own: the
/// span around it closed before and opened again after, and the link's
/// span that span's properties with linkProperty. libmspub passes a story's
/// characters on in order, its paragraph and line ends as calls of their
/// own.
void markLinks(SpooledDocument& document, const std::map<std::uint32_t, std::vector<StoryLink>>& links);

} // namespace zentrope::render
