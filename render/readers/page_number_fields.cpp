// Reads each story's tokens for page numbers and finds the text objects
// that show those stories.
#include "render/readers/page_number_fields.h"

#include "render/readers/quill_chunks.h"

#include "pubformat/quill.h"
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

std::vector<std::u16string> storyTexts(const Bytes& bytes)
{
    const auto stories = readQuillStories(bytes);
    const auto texts = quillChunksNamed(bytes, textChunkName);
    if (!stories || !texts || texts->empty())
        return {};
    std::vector<std::u16string> result;
    std::size_t position = texts->front().offset;
    const std::size_t textEnd = position + texts->front().length;
    for (const QuillStory& story : *stories) {
        if (story.length > (textEnd - position) / 2)
            break;
        std::u16string text(story.length, u'\0');
        for (std::size_t character = 0; character < story.length; ++character, position += 2)
            text[character] = char16_t(bytes[position] | bytes[position + 1] << 8);
        result.push_back(std::move(text));
    }
    return result;
}

// The positions of the story's page-number fields, from its token chunk.
std::vector<std::size_t> pageNumbersIn(const Bytes& bytes, const QuillChunk& chunk, std::size_t storyLength)
{
    const auto boundaries = countedTableIn(bytes, chunk);
    if (!boundaries)
        return {};
    const std::size_t end = std::size_t(chunk.offset) + chunk.length;
    std::vector<std::size_t> stretchStarts{0};
    for (std::uint32_t index = 0; index < boundaries->count; ++index)
        stretchStarts.push_back(u32At(bytes, boundaries->first + 4 * index));
    std::vector<std::size_t> pageNumbers;
    std::size_t record = boundaries->first + 4 * std::size_t(boundaries->count);
    std::uint32_t kind = 0;
    for (const std::size_t start : stretchStarts) {
        const auto records = propertyRecordsAt(bytes, record, end);
        if (!records)
            break;
        record += u32At(bytes, record);
        bool token = true;
        for (const Record& field : *records) {
            if (field.id == tokenFlags && field.value == noToken)
                token = false;
            else if (field.id == tokenKind)
                kind = field.value;
        }
        if (token && kind == pageNumberToken && start < storyLength)
            pageNumbers.push_back(start);
    }
    return pageNumbers;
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

std::vector<PageNumberStory> readPageNumberStories(const Bytes& quill)
{
    const auto tokens = quillChunksNamed(quill, storyTokensChunkName);
    if (!tokens || tokens->empty())
        return {};
    const std::vector<std::u16string> texts = storyTexts(quill);
    std::vector<PageNumberStory> stories;
    for (const QuillChunk& chunk : *tokens) {
        if (chunk.id >= texts.size())
            continue;
        std::vector<std::size_t> positions = pageNumbersIn(quill, chunk, texts[chunk.id].size());
        if (!positions.empty())
            stories.push_back({texts[chunk.id], std::move(positions)});
    }
    return stories;
}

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
