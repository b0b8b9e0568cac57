// Reading the record grammar that Publisher's Contents and Quill streams
// share, as pubformat/contents.h describes it: an id byte, a type byte, and
// data whose size the type fixes or, for a container, a 32-bit length
// counting itself followed by nested records; chunks; and the Contents
// stream's directory of chunks by sequence number. Every read goes through
// the byte cursor.
#pragma once

#include "pubformat/byte_cursor.h"

#include <librevenge-stream/librevenge-stream.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

using Bytes = std::vector<unsigned char>;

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

/// The records from the cursor's position to its end, in order; nothing when
/// one of them runs past the end.
std::optional<std::vector<Record>> readRecords(pubformat::ByteCursor cursor);

/// A part that starts with a 32-bit length counting its own four bytes: a
/// cursor over the rest of it, past which the cursor moves. Nothing when the
/// length counts less than its own bytes or the part runs past the cursor's
/// end (the cursor is then of no further use).
std::optional<pubformat::ByteCursor> readLengthPrefixedPart(pubformat::ByteCursor& cursor);

/// A part of a 32-bit length counting itself, then records (a chunk, a set of
/// properties): its records, the cursor moving past the part; nothing when
/// the part or one of its records is damaged.
std::optional<std::vector<Record>> readLengthPrefixedRecords(pubformat::ByteCursor& cursor);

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

/// Whether a Contents stream starts with the 2003-and-later layout's mark.
bool hasContentsMark(const Bytes& bytes);

/// The layout version of a Contents stream with that mark; nothing without
/// the mark or when the stream is too short to hold it.
std::optional<std::uint16_t> readLayoutVersion(const Bytes& bytes);

/// The directory of a Contents stream in the 2003-and-later layout; nothing
/// without the layout's mark or when the trailer does not check out.
std::optional<ChunkDirectory> readDirectory(const Bytes& bytes);

} // namespace zentrope::render
