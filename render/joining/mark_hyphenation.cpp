// Marking the text objects whose story is hyphenated.
#include "render/joining/mark_hyphenation.h"

#include "render/joining/shape_keys.h"

#include <optional>

namespace zentrope::render {

void markHyphenation(SpooledDocument& document, const std::vector<StoryFrame>& frames,
                     const std::map<std::uint32_t, std::uint32_t>& frameIdsByStory)
{
    // Frames are indexed by id; emplace keeps the first of duplicate ids.
    std::map<std::uint32_t, const StoryFrame*> framesById;
    for (const StoryFrame& frame : frames)
        framesById.emplace(frame.id, &frame);
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (DrawingCall& call : document.callsOfPage(page)) {
            // Only text-object starts that carry a story key are considered.
            const auto story = call.kind == DrawingCallKind::StartTextObject ? storyKeyOf(call) : std::nullopt;
            const auto framesId = story ? frameIdsByStory.find(*story) : frameIdsByStory.end();
            if (framesId == frameIdsByStory.end())
                continue;
            const auto frame = framesById.find(framesId->second);
            // An unknown frame id, or a frame that is not hyphenated, leaves the call as it is; no
            // false value is written.
            if (frame == framesById.end() || !frame->second->hyphenated)
                continue;
            call.properties.insert(hyphenateProperty, true);
            // The zone is stored with the inch unit.
            call.properties.insert(hyphenationZoneProperty, frame->second->hyphenationZoneInches, librevenge::RVNG_INCH);
        }
}

} // namespace zentrope::render
