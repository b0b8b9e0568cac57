// Reading the record grammar that Publisher's Contents and Quill streams
// share, as pubformat/contents.h describes it: an id byte, a type byte, and
// data whose size the type fixes or, for a container, a 32-bit length
// counting itself followed by nested records. Every read is bounds-checked.
#pragma once

#include <librevenge-stream/librevenge-stream.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zentrope::render {

using Bytes = std::vector<unsigned char>;

/// The little-endian 32-bit number at position (which must hold four bytes).
std::uint32_t u32At(const Bytes& bytes, std::size_t position);

struct Record {
    unsigned char id = 0;
    unsigned char type = 0;
    std::size_t dataBegin = 0; // a container's nested records begin here
    std::size_t end = 0;
    std::uint32_t value = 0;   // the data of a 2- or 4-byte record
};

/// Whether the record holds a 2- or 4-byte number: Publisher stores the same
/// number in records of several types (a chunk's type in 0x18, its offset in
/// 0xB8, a page in 0x70 or 0x20).
bool holdsNumber(const Record& record);

/// The records between begin and end, in order; nothing when one of them
/// runs past end.
std::optional<std::vector<Record>> recordsIn(const Bytes& bytes, std::size_t begin, std::size_t end);

/// A container's nested records; nothing when it is no container or damaged.
std::optional<std::vector<Record>> recordsOf(const Bytes& bytes, const Record& container);

/// The records of a chunk (a 32-bit length counting itself, then records)
/// at offset, when its length lies within the bytes.
std::optional<std::vector<Record>> chunkRecords(const Bytes& bytes, std::uint32_t offset);

/// All of a stream's bytes, read from its start.
Bytes wholeStream(librevenge::RVNGInputStream& input);

} // namespace zentrope::render
