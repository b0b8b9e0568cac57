// Reading the record grammar that Publisher's Contents and Quill streams
// share, as pubformat/contents.h describes it: an id byte, a type byte, and
// data whose size the type fixes or, for a container, a 32-bit length
// counting itself followed by nested records; chunks; and the Contents
// stream's directory of chunks by sequence number. Every read is
// bounds-checked.
#pragma once

#include <librevenge-stream/librevenge-stream.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

using Bytes = std::vector<unsigned char>;

/// The little-endian 32-bit number at position.
std::uint32_t u32At(const Bytes& bytes, std::size_t position);

struct Record {
    unsigned char id = 0;
    unsigned char type = 0;
    std::size_t dataBegin = 0; // a container's nested records begin here
    std::size_t end = 0;
    std::uint32_t value = 0; // the data of a 2- or 4-byte record
};

/// Whether record holds a number: Publisher stores the same number in records
/// of several types (a chunk's type in 0x18, its offset in 0xB8, a page in
/// 0x70 or 0x20).
bool holdsNumber(const Record& record);

/// The records between begin and end, in order; nothing when one of them runs
/// past end.
std::optional<std::vector<Record>> recordsIn(const Bytes& bytes, std::size_t begin, std::size_t end);

/// A container's records; nothing for a record that is no container.
std::optional<std::vector<Record>> recordsOf(const Bytes& bytes, const Record& container);

/// A chunk's records, when its length lies within the stream.
std::optional<std::vector<Record>> chunkRecords(const Bytes& bytes, std::uint32_t offset);

/// The whole of a stream, from its start.
Bytes wholeStream(librevenge::RVNGInputStream& input);

struct ChunkReference {
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
};

/// The directory's chunks by sequence number, and the document chunk's offset.
struct ChunkDirectory {
    std::map<std::uint32_t, ChunkReference> chunks;
    std::optional<std::uint32_t> documentOffset;
};

/// The directory of a Contents stream in the 2003-and-later layout; nothing
/// without the layout's mark or when the trailer does not check out.
std::optional<ChunkDirectory> readDirectory(const Bytes& bytes);

} // namespace zentrope::render
