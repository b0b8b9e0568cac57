// Reads each story's tokens for page numbers.
#include "render/readers/page_number_fields.h"

#include "render/readers/quill_chunks.h"

#include "pubformat/quill.h"

namespace zentrope::render {
namespace {

using namespace pubformat;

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

} // namespace zentrope::render
