// Comparing libmspub's text of each story with ours, letter by letter.
#include "render/joining/recover_short_stories.h"

#include "render/joining/shape_keys.h"
#include "render/model/object_calls.h"

#include <algorithm>
#include <string>

namespace zentrope::render {
namespace {

// The letters of calls: their text without the spaces and breaks, which
// libmspub and our reading split into calls differently.
template <typename Calls> std::string lettersOf(const Calls& calls)
{
    // Only InsertText calls count, so tabs and spaces sent as calls of their own drop out, and so
    // do spaces, tabs and line ends inside texts. The bytes compared are UTF-8.
    std::string letters;
    for (const DrawingCall& call : calls)
        if (call.kind == DrawingCallKind::InsertText)
            for (const char letter : std::string_view(call.text.cstr(), call.text.size()))
                if (letter != ' ' && letter != '\t' && letter != '\n' && letter != '\r')
                    letters += letter;
    return letters;
}

// Example: theirs "Hello" and ours "HelloWorld" gives true. Equal letters give false. An empty
// theirs against a non-empty ours gives true, which is a box drawn empty.
bool readShort(const std::string& theirs, const std::string& ours)
{
    return theirs.size() < ours.size() && ours.compare(0, theirs.size(), theirs) == 0;
}

} // namespace

std::set<std::uint32_t> storiesShownIn(const SpooledDocument& document)
{
    std::set<std::uint32_t> stories;
    // Only StartTextObject calls that carry a story key count. The set drops stories shown in
    // several boxes.
    for (std::size_t page = 0; page < document.pageCount(); ++page)
        for (const DrawingCall& call : document.page(page).calls)
            if (const auto story = call.kind == DrawingCallKind::StartTextObject ? storyKeyOf(call) : std::nullopt)
                stories.insert(*story);
    return stories;
}

void recoverShortStories(SpooledDocument& document, const std::map<std::uint32_t, std::vector<DrawingCall>>& ours)
{
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            if (calls[index].kind != DrawingCallKind::StartTextObject)
                continue;
            const std::size_t end = closingCall(calls, index);
            const auto story = storyKeyOf(calls[index]);
            const auto found = story ? ours.find(*story) : ours.end();
            // An object with no story of ours, or whose end is calls.size(), which is taken as
            // having no closing call, is left as it is. So is one libmspub did not read short.
            if (found == ours.end() || end == calls.size()
                || !readShort(lettersOf(objectContent(calls, index)), lettersOf(found->second))) {
                // This jumps to the closing call, and the loop's increment moves past it.
                index = end;
                continue;
            }
            const auto first = calls.begin() + static_cast<std::ptrdiff_t>(index + 1);
            // Everything between the start and the closing call is replaced. Afterwards index
            // points at the closing call, which now follows the inserted calls, so those calls are
            // never rescanned.
            calls.erase(first, calls.begin() + static_cast<std::ptrdiff_t>(end));
            calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(index + 1), found->second.begin(), found->second.end());
            index += found->second.size() + 1;
        }
    }
}

} // namespace zentrope::render
