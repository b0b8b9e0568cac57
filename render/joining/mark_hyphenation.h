// The hyphenation of each story (readers/story_frames.h) put on the text
// objects that show it.
#pragma once

#include "render/model/spooled_document.h"
#include "render/readers/story_frames.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

/// Marks each text object whose story (its "zentrope:story" key) is
/// hyphenated with hyphenateProperty and its hyphenationZoneProperty: the
/// entry of frames that frameIdsByStory names for the story says so.
void markHyphenation(SpooledDocument& document, const std::vector<StoryFrame>& frames,
                     const std::map<std::uint32_t, std::uint32_t>& frameIdsByStory);

} // namespace zentrope::render
