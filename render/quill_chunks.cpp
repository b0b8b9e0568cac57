// Walking the Quill stream's index of chunks.
#include "render/quill_chunks.h"

#include "pubformat/quill.h"

#include <cstring>
#include <set>

namespace zentrope::render {

using namespace pubformat;

// Walks the chain of index blocks from quillIndexOffset to quillNoNextBlock and keeps each entry
// whose first four name bytes equal name, in block and entry order. A block seen twice, a header
// or entry running past the stream, or a matching chunk lying outside it makes the whole result
// nothing, so a caller never gets a partial list.
std::optional<std::vector<QuillChunk>> quillChunksNamed(const Bytes& bytes, const char* name)
{
    std::vector<QuillChunk> chunks;
    std::set<std::size_t> visited;
    for (std::size_t block = quillIndexOffset; block != quillNoNextBlock;) {
        // The visited set ends a chain whose next links loop back. The bounds are tested by
        // subtracting from the size, so block plus header size cannot wrap.
        if (!visited.insert(block).second || block > bytes.size() || bytes.size() - block < quillIndexBlockHeaderSize)
            return std::nullopt;
        // The entry count is the header's bytes 2 and 3, read low byte first.
        const std::size_t count = std::size_t(bytes[block + 2]) | std::size_t(bytes[block + 3]) << 8;
        const std::size_t next = u32At(bytes, block + 4);
        const std::size_t first = block + quillIndexBlockHeaderSize;
        // Dividing the bytes left by the entry size, rather than multiplying count by it, cannot
        // overflow: with 100 bytes left and 12-byte entries, count may be at most 8.
        if ((bytes.size() - first) / quillIndexEntrySize < count)
            return std::nullopt;
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t entry = first + index * quillIndexEntrySize;
            // Exactly four bytes are compared, so name must point at four readable characters, and
            // a shorter name is matched with whatever follows it.
            if (std::memcmp(&bytes[entry + quillEntryNamePosition], name, 4) != 0)
                continue;
            const QuillChunk chunk{u32At(bytes, entry + quillEntryOffsetPosition), u32At(bytes, entry + quillEntryLengthPosition),
                                   std::uint16_t(bytes[entry + quillEntryIdPosition] | bytes[entry + quillEntryIdPosition + 1] << 8)};
            // Offset is tested first so that size minus offset cannot wrap below zero.
            if (chunk.offset > bytes.size() || chunk.length > bytes.size() - chunk.offset)
                return std::nullopt;
            chunks.push_back(chunk);
        }
        block = next;
    }
    return chunks;
}

} // namespace zentrope::render
