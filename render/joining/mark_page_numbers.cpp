// Finds the text objects that show the stories holding page numbers, by
// their characters, and marks the page numbers in their text.
#include "render/joining/mark_page_numbers.h"

#include "pubformat/text.h"

#include <QString>

#include <map>

namespace zentrope::render {
namespace {

using namespace pubformat;

// What a story and a text object are compared by: their characters without
// paragraph and line ends, which the story and libmspub's calls give
// differently.
bool isLineEnd(char16_t character)
{
    return character == u'\r' || character == u'\n' || character == u'\v' || character == QChar::LineSeparator
        || character == QChar::ParagraphSeparator;
}

// The story's page-number positions in its key (the story without line ends).
struct Key {
    std::u16string characters;
    std::vector<std::size_t> pageNumbers;
};

Key keyOf(const PageNumberStory& story)
{
    Key key;
    std::size_t next = 0;
    for (std::size_t position = 0; position < story.text.size(); ++position) {
        while (next < story.positions.size() && story.positions[next] < position)
            ++next;
        if (isLineEnd(story.text[position]))
            continue;
        if (next < story.positions.size() && story.positions[next] == position)
            key.pageNumbers.push_back(key.characters.size());
        key.characters += story.text[position];
    }
    return key;
}

// A text object's characters without line ends, each with the call it came
// from and its place in that call's text.
struct ObjectText {
    std::u16string characters;
    std::vector<std::pair<std::size_t, qsizetype>> origins;

    void add(std::size_t call, const QString& text)
    {
        for (qsizetype offset = 0; offset < text.size(); ++offset) {
            if (isLineEnd(text[offset].unicode()))
                continue;
            characters += text[offset].unicode();
            origins.emplace_back(call, offset);
        }
    }
};

void markObject(std::vector<DrawingCall>& calls, const ObjectText& object, const std::vector<std::size_t>& positions)
{
    for (const std::size_t position : positions) {
        const auto [index, offset] = object.origins[position];
        DrawingCall& call = calls[index];
        QString text = QString::fromUtf8(call.text.cstr());
        text[offset] = QChar(pageNumberField);
        call.text = librevenge::RVNGString(text.toUtf8().constData());
    }
}

} // namespace

void markPageNumbers(SpooledDocument& document, const std::vector<PageNumberStory>& stories)
{
    if (stories.empty())
        return;
    std::map<std::u16string, std::vector<std::size_t>> pageNumbersByText;
    for (const PageNumberStory& story : stories) {
        Key key = keyOf(story);
        pageNumbersByText.emplace(std::move(key.characters), std::move(key.pageNumbers));
    }
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        ObjectText object;
        bool inObject = false;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            const DrawingCall& call = calls[index];
            if (call.kind == DrawingCallKind::StartTextObject) {
                inObject = true;
                object = {};
            } else if (call.kind == DrawingCallKind::InsertText && inObject) {
                object.add(index, QString::fromUtf8(call.text.cstr()));
            } else if (call.kind == DrawingCallKind::InsertTab && inObject) {
                object.add(index, QStringLiteral("\t"));
            } else if (call.kind == DrawingCallKind::InsertSpace && inObject) {
                object.add(index, QStringLiteral(" "));
            } else if (call.kind == DrawingCallKind::EndTextObject && inObject) {
                inObject = false;
                if (const auto found = pageNumbersByText.find(object.characters); found != pageNumbersByText.end())
                    markObject(calls, object, found->second);
            }
        }
    }
}

} // namespace zentrope::render
