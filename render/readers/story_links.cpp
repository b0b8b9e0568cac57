// Reading each story's link tokens and the addresses of its links table.
#include "render/readers/story_links.h"

#include "render/readers/quill_chunks.h"

#include "pubformat/byte_cursor.h"
#include "pubformat/quill.h"
#include "pubformat/text.h"

#include <optional>

namespace zentrope::render {
namespace {

using namespace pubformat;

// A link token: where its stretch starts, its text's length and which of
// the links table's addresses it leads to.
struct LinkToken {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t address = 0;
};

// The chunk's link tokens, in order, and where its records end.
std::optional<std::vector<LinkToken>> linkTokensOf(const Bytes& bytes, const QuillChunk& chunk, std::size_t& recordsEnd)
{
    auto stretches = readTokenStretches(bytes, chunk);
    if (!stretches)
        return std::nullopt;
    std::vector<LinkToken> tokens;
    std::vector<bool> links;
    std::uint32_t flags = noToken, length = 0, kind = 0;
    for (const std::size_t start : stretches->starts) {
        const auto records = readLengthPrefixedRecords(stretches->records);
        if (!records)
            return std::nullopt;
        // A field a record leaves out is the record before's.
        for (const Record& field : *records) {
            if (field.id == tokenFlags)
                flags = field.value;
            else if (field.id == tokenTextLength)
                length = field.value;
            else if (field.id == tokenKind)
                kind = field.value;
        }
        const bool link = kind == hyperlinkToken && flags != noToken && length > 0;
        links.push_back(link);
        if (link)
            tokens.push_back({start, length, tokens.size()});
    }
    // Then one record per token: the index of its link's address.
    std::size_t link = 0;
    for (const bool isLink : links) {
        const auto records = readLengthPrefixedRecords(stretches->records);
        if (!records)
            break;
        for (const Record& field : *records)
            if (isLink && field.id == linkAddressIndex)
                tokens[link].address = field.value;
        link += isLink ? 1 : 0;
    }
    recordsEnd = stretches->records.position();
    return tokens;
}

// The addresses of the links table that ends the chunk, found from the
// chunk's end: its length field is the one that reaches it exactly.
std::vector<std::u16string> addressesOf(const Bytes& bytes, const QuillChunk& chunk, std::size_t recordsEnd)
{
    const std::size_t end = std::size_t(chunk.offset) + chunk.length;
    const ByteCursor whole(bytes, chunk.offset, end);
    std::optional<std::size_t> table;
    for (std::size_t position = recordsEnd; position + 8 <= end && !table; ++position)
        if (const auto length = whole.readU32At(position); length && *length + linkTableExtra == end - position)
            table = position;
    if (!table)
        return {};
    ByteCursor cursor(bytes, *table + 4, end);
    const auto count = cursor.readU32();
    if (!count || !cursor.skip(linkTableSpare) || *count > cursor.remaining() / 4)
        return {};
    const std::size_t offsetsStart = cursor.position();
    std::vector<std::u16string> addresses;
    for (std::uint32_t index = 0; index < *count; ++index) {
        const auto offset = whole.readU32At(offsetsStart + 4 * index);
        ByteCursor text(bytes, offsetsStart + offset.value_or(0), end);
        const auto characters = offset ? text.readU16() : std::nullopt;
        if (!characters || *characters > text.remaining() / 2)
            return {};
        std::u16string address;
        for (std::uint16_t character = 0; character < *characters; ++character)
            address.push_back(static_cast<char16_t>(*text.readU16()));
        addresses.push_back(std::move(address));
    }
    return addresses;
}

// How many of text's characters before position are not line ends.
std::size_t withoutLineEnds(const std::u16string& text, std::size_t position)
{
    std::size_t count = 0;
    for (std::size_t index = 0; index < position && index < text.size(); ++index)
        count += isLineEnd(text[index]) ? 0 : 1;
    return count;
}

} // namespace

std::map<std::uint32_t, std::vector<StoryLink>> readStoryLinks(const Bytes& quill)
{
    const auto chunks = quillChunksNamed(quill, storyTokensChunkName);
    if (!chunks)
        return {};
    const std::vector<QuillStoryText> stories = readQuillStoryTexts(quill);
    std::map<std::uint32_t, std::vector<StoryLink>> links;
    for (const QuillChunk& chunk : *chunks) {
        if (chunk.id >= stories.size())
            continue;
        std::size_t recordsEnd = 0;
        const auto tokens = linkTokensOf(quill, chunk, recordsEnd);
        if (!tokens || tokens->empty())
            continue;
        const std::vector<std::u16string> addresses = addressesOf(quill, chunk, recordsEnd);
        const QuillStoryText& story = stories[chunk.id];
        for (const LinkToken& token : *tokens) {
            if (token.address >= addresses.size() || token.start + token.length > story.text.size())
                continue;
            const std::size_t start = withoutLineEnds(story.text, token.start);
            links[story.id].push_back({start, withoutLineEnds(story.text, token.start + token.length) - start, addresses[token.address]});
        }
    }
    return links;
}

} // namespace zentrope::render
