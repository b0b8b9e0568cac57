// The Contents stream of Publisher 98 and 2000 documents, whose text lies in
// a Quill stream as in later versions but whose chunks are laid out
// otherwise: one source for the readers.
//
// At trailerOffsetPosition lies the offset of the trailer: a 16-bit chunk
// count, then per chunk a 16-bit spare, its 16-bit id, the 16-bit id of its
// parent (the page or group it stands on) and its 32-bit offset. A chunk
// starts with a 16-bit type. All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrope::pubformat::contents2000 {

inline constexpr std::size_t trailerOffsetPosition = 0x16;
inline constexpr std::size_t trailerEntrySize = 10;
inline constexpr std::size_t entryIdPosition = 2;
inline constexpr std::size_t entryParentPosition = 4;
inline constexpr std::size_t entryOffsetPosition = 6;

/// Chunk types, from the chunk's first 16 bits.
enum ChunkType : std::uint16_t {
    PictureChunk = 0x0002,
    TextBoxChunk = 0x0008,
    GroupChunk = 0x000F,
    PageChunk = 0x0014,
};

/// The shapes' chunk types: the text box, a picture, and the drawn shapes.
constexpr bool isShapeChunk(std::uint16_t type)
{
    return type == 0x0000 || type == PictureChunk || (type >= 0x0004 && type <= TextBoxChunk);
}

/// Page ids libmspub takes for internal pages, and for the master page,
/// neither of which it draws.
constexpr bool isReservedPage(std::uint16_t id)
{
    return id == 0x108 || id == 0x109 || id == 0x10B || id == 0x10D || id == 0x116 || id == 0x119;
}

/// Where a text box's chunk gives the 16-bit id of its story.
inline constexpr std::size_t textBoxStoryPosition = 0x58;

} // namespace zentrope::pubformat::contents2000
