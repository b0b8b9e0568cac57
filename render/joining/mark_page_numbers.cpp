// Finds the text objects that show the stories holding page numbers, by
// their story keys, and marks the page numbers in their text.
#include "render/joining/mark_page_numbers.h"

#include "render/joining/shape_keys.h"

#include "pubformat/text.h"

#include <QString>

#include <map>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// The story's page-number positions among its characters without line ends,
// as the text object holds them.
std::vector<std::size_t> positionsInObject(const PageNumberStory& story)
{
    // The loop walks the story's text once and counts only characters that are not line ends, so
    // `characters` is a character's index in the text object. `next` moves forward past marked
    // positions already behind the current one, so story.positions are taken in ascending order
    // and a duplicate yields one entry. A marked position on a line end yields nothing. Example:
    // text "a", line end, "b", "c" with positions {3} gives {2}.
    std::vector<std::size_t> positions;
    std::size_t next = 0, characters = 0;
    for (std::size_t position = 0; position < story.text.size(); ++position) {
        while (next < story.positions.size() && story.positions[next] < position)
            ++next;
        if (isLineEnd(story.text[position]))
            continue;
        if (next < story.positions.size() && story.positions[next] == position)
            positions.push_back(characters);
        ++characters;
    }
    return positions;
}

// Where each of a text object's characters without line ends stands: the
// call it came from and its place in that call's text.
struct ObjectText {
    // Indexed by the object's character number, line ends skipped. Each pair holds the index of
    // the call in the page's calls and the UTF-16 offset in that call's text, so a character
    // outside the Basic Multilingual Plane takes two entries.
    std::vector<std::pair<std::size_t, qsizetype>> origins;

    // Entries are appended in call order, so calls must be added in the order the object draws
    // them. Tabs and spaces arrive as one-character texts of their own.
    void add(std::size_t call, const QString& text)
    {
        for (qsizetype offset = 0; offset < text.size(); ++offset) {
            if (isLineEnd(text[offset].unicode()))
                continue;
            origins.emplace_back(call, offset);
        }
    }
};

// Positions past the object's last character are skipped. Each remaining one decodes its call's
// text from UTF-8, replaces the one UTF-16 unit at its offset with pageNumberField and encodes the
// text back. The length stays the same, so later offsets into the same call still hold.
void markObject(std::vector<DrawingCall>& calls, const ObjectText& object, const std::vector<std::size_t>& positions)
{
    for (const std::size_t position : positions) {
        if (position >= object.origins.size())
            continue;
        const auto [index, offset] = object.origins[position];
        DrawingCall& call = calls[index];
        QString text = QString::fromUtf8(call.text.cstr());
        text[offset] = QChar(pageNumberField);
        call.text = librevenge::RVNGString(text.toUtf8().constData());
    }
}

} // namespace

// If two stories share an id, emplace keeps the first one's positions.
void markPageNumbers(SpooledDocument& document, const std::vector<PageNumberStory>& stories)
{
    if (stories.empty())
        return;
    std::map<std::uint32_t, std::vector<std::size_t>> pageNumbersByStory;
    for (const PageNumberStory& story : stories)
        pageNumbersByStory.emplace(story.id, positionsInObject(story));
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        ObjectText object;
        // Calls outside a text object are ignored. A StartTextObject clears what was collected,
        // even when no EndTextObject came before it.
        bool inObject = false;
        std::optional<std::uint32_t> story;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            const DrawingCall& call = calls[index];
            if (call.kind == DrawingCallKind::StartTextObject) {
                inObject = true;
                object = {};
                story = storyKeyOf(call);
            } else if (call.kind == DrawingCallKind::InsertText && inObject) {
                object.add(index, QString::fromUtf8(call.text.cstr()));
            } else if (call.kind == DrawingCallKind::InsertTab && inObject) {
                object.add(index, QStringLiteral("\t"));
            } else if (call.kind == DrawingCallKind::InsertSpace && inObject) {
                object.add(index, QStringLiteral(" "));
            } else if (call.kind == DrawingCallKind::EndTextObject && inObject) {
                inObject = false;
                // An object without a story key, or with one no story names, is left unmarked.
                const auto found = story ? pageNumbersByStory.find(*story) : pageNumbersByStory.end();
                if (found != pageNumbersByStory.end())
                    markObject(calls, object, found->second);
            }
        }
    }
}

} // namespace zentrope::render
