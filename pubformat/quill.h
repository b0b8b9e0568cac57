// The Quill stream (Quill/QuillSub/CONTENTS), which holds a document's text:
// an index of named chunks, and the story-frame chunk that says how each
// story is set. One source for the writer and the readers. Records use the
// grammar of pubformat/contents.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrope::pubformat {

inline constexpr const char* quillStreamName = "Quill/QuillSub/CONTENTS";

/// The index: at indexOffset a block of a 16-bit spare, a 16-bit entry
/// count and the 32-bit offset of the next block (0xFFFFFFFF: none), then the
/// entries. An entry holds a 16-bit spare, a four-letter name, a 16-bit id,
/// a 32-bit spare, the name again, and the chunk's offset and length.
inline constexpr std::size_t quillIndexOffset = 0x18;
inline constexpr std::size_t quillIndexBlockHeaderSize = 8;
inline constexpr std::size_t quillIndexEntrySize = 24;
inline constexpr std::size_t quillEntryNamePosition = 2;
inline constexpr std::size_t quillEntryOffsetPosition = 16;
inline constexpr std::size_t quillEntryLengthPosition = 20;
inline constexpr std::uint32_t quillNoNextBlock = 0xFFFFFFFF;

/// The story-frame chunk: a 32-bit largest id, a 32-bit count n and n
/// 32-bit ids; then n entries, each a header (a 32-bit length counting
/// itself, then records), a 32-bit frame count k and k frames (each a 32-bit
/// length counting itself, then records): one frame per text box column or
/// table cell.
inline constexpr char storyFramesChunkName[] = "MCLD";

/// Header records: whether the story is hyphenated (a record without data
/// whose type is the value), and the hyphenation zone (32 bits, EMU).
inline constexpr unsigned char storyHyphenation = 0x00;
inline constexpr unsigned char storyHyphenationZone = 0x01;
inline constexpr unsigned char flagOn = 0x0A;
inline constexpr unsigned char flagOff = 0x02;

/// Frame records: the frame's width and height (32 bits, EMU).
inline constexpr unsigned char frameWidth = 0x04;
inline constexpr unsigned char frameHeight = 0x05;
inline constexpr unsigned char u32Type = 0x22;

} // namespace zentrope::pubformat
