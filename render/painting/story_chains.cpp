// Flowing each chained story through its boxes in the chain's order.
#include "render/painting/story_chains.h"

#include "render/model/property_reading.h"
#include "render/model/object_calls.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zentrope::render {
namespace {

// A text object that shows a story, and where its box stands in the chain.
struct StoryBox {
    int chainIndex = 0;
    const SpooledPage* page = nullptr;
    std::size_t start = 0;
};

std::map<int, std::vector<StoryBox>> boxesByStory(const SpooledDocument& document)
{
    std::map<int, std::vector<StoryBox>> stories;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        const SpooledPage& page = document.page(pageIndex);
        for (std::size_t index = 0; index < page.calls.size(); ++index) {
            const DrawingCall& call = page.calls[index];
            if (call.kind != DrawingCallKind::StartTextObject)
                continue;
            if (const librevenge::RVNGProperty* story = call.properties[storyKeyProperty])
                stories[story->getInt()].push_back({static_cast<int>(numberValue(call.properties, chainIndexProperty, 0)), &page, index});
            index = closingCall(page.calls, index);
        }
    }
    return stories;
}

// Past a story's last paragraph: where the boxes after the one that showed
// the story's end start, showing nothing.
constexpr StoryPosition storyEnd{std::numeric_limits<std::size_t>::max(), 0};

} // namespace

TextFrame chainedFrameOf(const DrawingCall& textStart)
{
    TextFrame frame = textFrameOf(textStart.properties);
    frame.chained = true;
    return frame;
}

ChainStarts chainStartsOf(const SpooledDocument& document, QPaintDevice& device)
{
    ChainStarts starts;
    for (auto& [story, boxes] : boxesByStory(document)) {
        std::stable_sort(boxes.begin(), boxes.end(), [](const StoryBox& a, const StoryBox& b) { return a.chainIndex < b.chainIndex; });
        if (boxes.front().chainIndex == boxes.back().chainIndex)
            continue;
        // A master page's box is drawn on every page that uses the master:
        // each of its copies starts where the first does.
        StoryPosition position, next;
        for (std::size_t index = 0; index < boxes.size(); ++index) {
            const StoryBox& box = boxes[index];
            const DrawingCall& call = box.page->calls[box.start];
            if (index > 0 && box.chainIndex == boxes[index - 1].chainIndex) {
                starts.emplace(&call, position);
                continue;
            }
            position = next;
            starts.emplace(&call, position);
            if (position == storyEnd)
                continue;
            const LaidOutText laidOut = layOutText(chainedFrameOf(call), objectContent(box.page->calls, box.start), device,
                                                   PageFields{box.page->number}, position);
            next = laidOut.overflow.value_or(storyEnd);
        }
    }
    return starts;
}

} // namespace zentrope::render
