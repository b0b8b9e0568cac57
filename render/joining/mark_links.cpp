// Splitting the text calls of the stories that hold links at the links'
// ends, the links' text in spans of their own.
#include "render/joining/mark_links.h"

#include "render/joining/shape_keys.h"

#include "pubformat/text.h"

#include <QString>

#include <optional>

namespace zentrope::render {
namespace {

// A stretch of one call's text (a QString's offsets) that a link covers.
struct LinkedStretch {
    // A half-open range [from, to) of UTF-16 offsets into the call's text.
    qsizetype from = 0;
    qsizetype to = 0;
    std::u16string address;
};

// The text a call adds to its object: an InsertText call's, a tab or a space.
QString textOf(const DrawingCall& call)
{
    switch (call.kind) {
    case DrawingCallKind::InsertText:
        return QString::fromUtf8(call.text.cstr());
    case DrawingCallKind::InsertTab:
        return QStringLiteral("\t");
    case DrawingCallKind::InsertSpace:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

// The stretches of each call of a text object (calls[begin] to its end)
// that links cover, by the call's index.
std::map<std::size_t, std::vector<LinkedStretch>> linkedStretches(const std::vector<DrawingCall>& calls, std::size_t begin, std::size_t end,
                                                                  const std::vector<StoryLink>& links)
{
    std::map<std::size_t, std::vector<LinkedStretch>> stretches;
    // Counted the same way as link.start and link.length, which it is compared against.
    std::size_t position = 0; // among the object's characters without line ends
    for (std::size_t index = begin; index < end; ++index) {
        const QString text = textOf(calls[index]);
        for (qsizetype offset = 0; offset < text.size(); ++offset) {
            // Line ends inside a text call are skipped and do not advance the position.
            if (pubformat::isLineEnd(text[offset].unicode()))
                continue;
            for (const StoryLink& link : links) {
                // The range is half-open: start 5 with length 3 covers positions 5, 6 and 7.
                if (position < link.start || position >= link.start + link.length)
                    continue;
                std::vector<LinkedStretch>& ofCall = stretches[index];
                // Consecutive offsets with the same address grow one stretch: offsets 2, 3 and 4
                // give {2, 5}. A skipped line end breaks this continuity, which starts a new
                // stretch.
                if (!ofCall.empty() && ofCall.back().to == offset && ofCall.back().address == link.address)
                    ofCall.back().to = offset + 1;
                else
                    ofCall.push_back({offset, offset + 1, link.address});
            }
            ++position;
        }
    }
    return stretches;
}

DrawingCall textCall(const QString& text)
{
    return {DrawingCallKind::InsertText, {}, librevenge::RVNGString(text.toUtf8().constData())};
}

// The call, its linked stretches in spans of their own.
void splitCall(const DrawingCall& call, const std::vector<LinkedStretch>& stretches,
               const std::optional<librevenge::RVNGPropertyList>& span, std::vector<DrawingCall>& out)
{
    // plain emits the unlinked text from done up to to, only for InsertText calls; a tab or space
    // has a single character, so nothing of it is plain. The max keeps done from moving back.
    const QString text = textOf(call);
    qsizetype done = 0;
    const auto plain = [&](qsizetype to) {
        if (to > done && call.kind == DrawingCallKind::InsertText)
            out.push_back(textCall(text.mid(done, to - done)));
        done = std::max(done, to);
    };
    for (const LinkedStretch& stretch : stretches) {
        plain(stretch.from);
        // The link's span copies the enclosing span's properties; outside any span, it holds
        // linkProperty alone.
        librevenge::RVNGPropertyList linked = span.value_or(librevenge::RVNGPropertyList());
        linked.insert(linkProperty,
                      librevenge::RVNGPropertyFactory::newStringProp(QString::fromStdU16String(stretch.address).toUtf8().constData()));
        // Closing the enclosing span before and reopening it after keeps spans from nesting. For
        // example, "ab[cd]e" in span S gives "ab", close, open S plus the link, "cd", close, open
        // S, then "e"; the original CloseSpan follows later.
        if (span)
            out.push_back({DrawingCallKind::CloseSpan, {}, {}});
        out.push_back({DrawingCallKind::OpenSpan, linked, {}});
        // A tab or space call is copied whole into the link's span.
        out.push_back(call.kind == DrawingCallKind::InsertText ? textCall(text.mid(stretch.from, stretch.to - stretch.from)) : call);
        out.push_back({DrawingCallKind::CloseSpan, {}, {}});
        if (span)
            out.push_back({DrawingCallKind::OpenSpan, *span, {}});
        done = stretch.to;
    }
    plain(text.size());
}

} // namespace

void markLinks(SpooledDocument& document, const std::map<std::uint32_t, std::vector<StoryLink>>& links)
{
    // With no links at all, the document is left untouched.
    if (links.empty())
        return;
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        std::map<std::size_t, std::vector<LinkedStretch>> stretches;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            if (calls[index].kind != DrawingCallKind::StartTextObject)
                continue;
            const auto story = storyKeyOf(calls[index]);
            const auto found = story ? links.find(*story) : links.end();
            if (found == links.end())
                continue;
            // The object's calls run up to its EndTextObject, or to the page's end if there is
            // none.
            std::size_t end = index + 1;
            while (end < calls.size() && calls[end].kind != DrawingCallKind::EndTextObject)
                ++end;
            // The keys are call indices within the page, and text objects do not overlap, so
            // merging loses nothing.
            stretches.merge(linkedStretches(calls, index + 1, end, found->second));
            // Skips past the object's end.
            index = end;
        }
        if (stretches.empty())
            continue;
        std::vector<DrawingCall> split;
        // Room for the roughly five calls each stretch adds.
        split.reserve(calls.size() + 5 * stretches.size());
        // Tracks the span open at each point of the rebuild, so splitCall can close and reopen it.
        std::optional<librevenge::RVNGPropertyList> span;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            const DrawingCall& call = calls[index];
            if (call.kind == DrawingCallKind::OpenSpan)
                span = call.properties;
            else if (call.kind == DrawingCallKind::CloseSpan)
                span.reset();
            const auto found = stretches.find(index);
            if (found == stretches.end())
                split.push_back(call);
            else
                splitCall(call, found->second, span, split);
        }
        // The page's calls are replaced only when some stretch was found.
        calls = std::move(split);
    }
}

} // namespace zentrope::render
