// Reads each story's tokens for page numbers.
#include "render/readers/page_number_fields.h"

#include "render/readers/quill_chunks.h"

#include "pubformat/byte_cursor.h"
#include "pubformat/quill.h"

namespace zentrope::render {
namespace {

using namespace pubformat;

// The positions of the story's page-number fields, from its token chunk.
std::vector<std::size_t> pageNumbersIn(const Bytes& bytes, const QuillChunk& chunk, std::size_t storyLength)
{
    auto stretches = readTokenStretches(bytes, chunk);
    if (!stretches)
        return {};
    std::vector<std::size_t> pageNumbers;
    // kind lives outside the loop, so a stretch with no kind record keeps the kind of the stretch
    // before it.
    std::uint32_t kind = 0;
    for (const std::size_t start : stretches->starts) {
        const auto records = readLengthPrefixedRecords(stretches->records);
        // Unreadable records end the scan; the positions found so far are kept.
        if (!records)
            break;
        bool token = true;
        for (const Record& field : *records) {
            if (field.id == tokenFlags && field.value == noToken)
                token = false;
            else if (field.id == tokenKind)
                kind = field.value;
        }
        // A position at or past the story's end is dropped.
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
    const std::vector<QuillStoryText> texts = readQuillStoryTexts(quill);
    std::vector<PageNumberStory> stories;
    for (const QuillChunk& chunk : *tokens) {
        // The chunk's id indexes the story texts; a token chunk with no matching text is skipped.
        if (chunk.id >= texts.size())
            continue;
        const QuillStoryText& story = texts[chunk.id];
        std::vector<std::size_t> positions = pageNumbersIn(quill, chunk, story.text.size());
        // Stories with no page numbers are left out.
        if (!positions.empty())
            stories.push_back({story.id, story.text, std::move(positions)});
    }
    return stories;
}

} // namespace zentrope::render
