// The index of named chunks at the head of the Quill stream (pubformat/quill.h).
#pragma once

#include "render/publisher_records.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrope::render {

/// One chunk the index names, and where it lies in the stream.
struct QuillChunk {
    std::string name; // four letters
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

/// Every chunk of the index, in its order; nothing when a block or an entry
/// runs past the stream, a chunk lies outside it, or the blocks loop.
std::optional<std::vector<QuillChunk>> readQuillIndex(const Bytes& bytes);

} // namespace zentrope::render
