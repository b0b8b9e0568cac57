// libmspub reads some stories short: it stops part way through a story's
// text, or draws the story's boxes empty. Our own reading of the stories
// (story_text.h) then holds what it lost. Where the two agree on all that
// libmspub read and ours reads on, a box's calls are replaced with ours.
#pragma once

#include "render/model/spooled_document.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace zentrope::render {

/// The stories that document's text objects show, by their story keys.
std::set<std::uint32_t> storiesShownIn(const SpooledDocument& document);

/// Replaces the content of each text object of document whose story libmspub
/// read short with the story's calls in ours (story id to calls, as
/// readStoryCalls gives them): where its text, spaces and paragraph breaks
/// aside, is a beginning of ours and ours is longer.
void recoverShortStories(SpooledDocument& document, const std::map<std::uint32_t, std::vector<DrawingCall>>& ours);

} // namespace zentrope::render
