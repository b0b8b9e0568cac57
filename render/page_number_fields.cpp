// Reads each story's tokens for page numbers and finds the text objects
// that show those stories.
#include "render/page_number_fields.h"

#include "render/quill_chunks.h"
#include "render/shape_keys.h"

#include "pubformat/quill.h"
#include "pubformat/text.h"

#include <QString>

#include <map>
#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// Paragraph and line ends, which libmspub's calls give as calls of their
// own rather than characters.
bool isLineEnd(char16_t character)
{
    return character == u'\r' || character == u'\n' || character == u'\v' || character == QChar::LineSeparator
        || character == QChar::ParagraphSeparator;
}

// The story's page-number positions among its characters without line ends,
// as the text object holds them.
std::vector<std::size_t> positionsInObject(const PageNumberStory& story)
{
    // One pass over the text counts only the characters that are not line ends. next skips the
    // field positions already passed. A field that falls on a line end is dropped. For example,
    // text "a\rbX" with a field at 3 gives position 2.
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

struct StoryText {
    std::uint32_t id = 0;
    std::u16string text;
};

// The stories' characters lie back to back as UTF-16 in the first text chunk, in story order.
// Reading stops at the first story longer than what remains, and the stories read before it are
// kept.
std::vector<StoryText> storyTexts(const Bytes& bytes)
{
    const auto stories = readQuillStories(bytes);
    const auto texts = quillChunksNamed(bytes, textChunkName);
    if (!stories || !texts || texts->empty())
        return {};
    std::vector<StoryText> result;
    ByteCursor characters = chunkCursor(bytes, texts->front());
    for (const QuillStory& story : *stories) {
        // Each character takes two bytes.
        if (story.length > characters.remaining() / 2)
            break;
        std::u16string text(story.length, u'\0');
        for (char16_t& character : text)
            character = characters.readU16().value_or(0);
        result.push_back({story.id, std::move(text)});
    }
    return result;
}

// The positions of the story's page-number fields, from its token chunk.
std::vector<std::size_t> pageNumbersIn(const Bytes& bytes, const QuillChunk& chunk, std::size_t storyLength)
{
    // The table's numbers are where stretches of the story begin; the first stretch starts at 0.
    // kind is kept from the stretch before when a stretch's records set none.
    auto table = readCountedTable(bytes, chunk, storyTokensTable);
    if (!table)
        return {};
    std::vector<std::size_t> stretchStarts{0};
    for (const std::uint32_t boundary : readNumbers(*table))
        stretchStarts.push_back(boundary);
    std::vector<std::size_t> pageNumbers;
    std::uint32_t kind = 0;
    for (const std::size_t start : stretchStarts) {
        const auto records = readLengthPrefixedRecords(table->entries);
        if (!records)
            break;
        bool token = true;
        for (const Record& field : *records) {
            if (field.id == tokenFlags && field.value == noToken)
                token = false;
            else if (field.id == tokenKind)
                kind = field.value;
        }
        // A stretch is counted only when it is a token of the page-number kind and starts inside
        // the story.
        if (token && kind == pageNumberToken && start < storyLength)
            pageNumbers.push_back(start);
    }
    return pageNumbers;
}

// Where each of a text object's characters without line ends stands: the
// call it came from and its place in that call's text.
struct ObjectText {
    // Entry i is the object's i-th character that is not a line end, which matches the positions
    // positionsInObject gives.
    std::vector<std::pair<std::size_t, qsizetype>> origins;

    void add(std::size_t call, const QString& text)
    {
        for (qsizetype offset = 0; offset < text.size(); ++offset) {
            if (isLineEnd(text[offset].unicode()))
                continue;
            origins.emplace_back(call, offset);
        }
    }
};

// Each field position is replaced by the pageNumberField character in the call it came from.
// Positions past the object's text are skipped.
void markObject(std::vector<DrawingCall>& calls, const ObjectText& object, const std::vector<std::size_t>& positions)
{
    for (const std::size_t position : positions) {
        if (position >= object.origins.size())
            continue;
        const auto [index, offset] = object.origins[position];
        DrawingCall& call = calls[index];
        // The offset is a UTF-16 index, as add took it, so the text is decoded the same way before
        // the replacement.
        QString text = QString::fromUtf8(call.text.cstr());
        text[offset] = QChar(pageNumberField);
        call.text = librevenge::RVNGString(text.toUtf8().constData());
    }
}

} // namespace

// A token chunk's id is taken as an index into the stories in the text chunk's order. Chunks whose
// id is past the stories read are skipped, and stories without page numbers are left out.
std::vector<PageNumberStory> readPageNumberStories(const Bytes& quill)
{
    const auto tokens = quillChunksNamed(quill, storyTokensChunkName);
    if (!tokens || tokens->empty())
        return {};
    const std::vector<StoryText> texts = storyTexts(quill);
    std::vector<PageNumberStory> stories;
    for (const QuillChunk& chunk : *tokens) {
        if (chunk.id >= texts.size())
            continue;
        const StoryText& story = texts[chunk.id];
        std::vector<std::size_t> positions = pageNumbersIn(quill, chunk, story.text.size());
        if (!positions.empty())
            stories.push_back({story.id, story.text, std::move(positions)});
    }
    return stories;
}

void markPageNumbers(SpooledDocument& document, const std::vector<PageNumberStory>& stories)
{
    if (stories.empty())
        return;
    std::map<std::uint32_t, std::vector<std::size_t>> pageNumbersByStory;
    for (const PageNumberStory& story : stories)
        pageNumbersByStory.emplace(story.id, positionsInObject(story));
    // On each page the object's text is gathered from its start to its end. Tabs and spaces count
    // as one character each, so the positions match those of the story. Calls outside a text
    // object are ignored.
    for (std::size_t page = 0; page < document.pageCount(); ++page) {
        std::vector<DrawingCall>& calls = document.callsOfPage(page);
        ObjectText object;
        bool inObject = false;
        std::optional<std::uint32_t> story;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            const DrawingCall& call = calls[index];
            if (call.kind == DrawingCallKind::StartTextObject) {
                inObject = true;
                object = {};
                // An object without a story key gets no marks, since found is then the map's end.
                story = storyKeyOf(call);
            } else if (call.kind == DrawingCallKind::InsertText && inObject) {
                object.add(index, QString::fromUtf8(call.text.cstr()));
            } else if (call.kind == DrawingCallKind::InsertTab && inObject) {
                object.add(index, QStringLiteral("\t"));
            } else if (call.kind == DrawingCallKind::InsertSpace && inObject) {
                object.add(index, QStringLiteral(" "));
            } else if (call.kind == DrawingCallKind::EndTextObject && inObject) {
                inObject = false;
                const auto found = story ? pageNumbersByStory.find(*story) : pageNumbersByStory.end();
                if (found != pageNumbersByStory.end())
                    markObject(calls, object, found->second);
            }
        }
    }
}

} // namespace zentrope::render
