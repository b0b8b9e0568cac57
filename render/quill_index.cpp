// Walking the Quill stream's index blocks.
#include "render/quill_index.h"

#include "pubformat/quill.h"

#include <set>

namespace zentrope::render {

using namespace pubformat;

// Makes the same walk of the index blocks as quillChunksNamed but keeps every entry, with its
// name. Any damage gives nothing rather than the entries read so far.
std::optional<std::vector<QuillChunk>> readQuillIndex(const Bytes& bytes)
{
    std::vector<QuillChunk> chunks;
    std::set<std::size_t> visited;
    for (std::size_t block = quillIndexOffset; block != quillNoNextBlock;) {
        // Checks as quillChunksNamed does: the visited set stops looping next links, and the
        // subtractions keep block plus header size from wrapping.
        if (!visited.insert(block).second || block > bytes.size() || bytes.size() - block < quillIndexBlockHeaderSize)
            return std::nullopt;
        const std::size_t count = std::size_t(bytes[block + 2]) | std::size_t(bytes[block + 3]) << 8;
        const std::size_t next = u32At(bytes, block + 4);
        const std::size_t first = block + quillIndexBlockHeaderSize;
        // The bound divides instead of multiplying so count times entry size cannot overflow.
        if ((bytes.size() - first) / quillIndexEntrySize < count)
            return std::nullopt;
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t entry = first + index * quillIndexEntrySize;
            // The name is always four bytes long, zero bytes included; it is not cut at the first
            // zero.
            QuillChunk chunk{std::string(reinterpret_cast<const char*>(&bytes[entry + quillEntryNamePosition]), 4),
                             u32At(bytes, entry + quillEntryOffsetPosition), u32At(bytes, entry + quillEntryLengthPosition)};
            // Offset is tested first so the subtraction cannot wrap.
            if (chunk.offset > bytes.size() || chunk.length > bytes.size() - chunk.offset)
                return std::nullopt;
            chunks.push_back(std::move(chunk));
        }
        block = next;
    }
    return chunks;
}

} // namespace zentrope::render
