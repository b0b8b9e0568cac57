// The index of named chunks of the Quill stream (pubformat/quill.h).
#pragma once

#include "render/publisher_records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

struct QuillChunk {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint16_t id = 0; // chunks of one name are told apart by it
};

/// The chunks named name (four letters), in the index's order; nothing when
/// the index is damaged or a chunk lies outside the stream.
std::optional<std::vector<QuillChunk>> quillChunksNamed(const Bytes& bytes, const char* name);

} // namespace zentrope::render
