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

/// The text chunk: every story's UTF-16 text, one after the other.
inline constexpr char textChunkName[] = "TEXT";

/// Story lengths: a 32-bit count n, a 32-bit distance from its own position
/// to the lengths, then n 32-bit lengths in characters, in the text's order.
inline constexpr char storyLengthsChunkName[] = "STRS";

/// Story ids: a 32-bit spare, a 32-bit count n and n 32-bit ids, in the
/// text's order (the ids the Contents stream's shapes name).
inline constexpr char storyIdsChunkName[] = "SYID";

/// Paragraph properties: a 16-bit count n, 6 spare bytes, n 32-bit stream
/// offsets where each paragraph's text ends, then n 16-bit offsets from the
/// chunk's start to each paragraph's properties (a 32-bit length counting
/// itself, then records). The stream has several such chunks.
inline constexpr char paragraphPropertiesChunkName[] = "FDPP";
inline constexpr std::size_t paragraphCountSize = 2;
inline constexpr std::size_t paragraphTableGap = 6;

/// Style sheets. The second one holds the document's styles: a 32-bit spare,
/// a 32-bit count n, 12 spare bytes, n 32-bit offsets from 20 bytes past the
/// chunk's start; at each a 16-bit spare and a property block. Character and
/// paragraph styles alternate; the first paragraph style (element 1) is the
/// Normal style a paragraph that names no style takes its settings from.
inline constexpr char styleSheetChunkName[] = "STSH";
inline constexpr std::size_t styleOffsetsPosition = 20;
inline constexpr std::size_t normalParagraphStyleElement = 1;

/// Paragraph property records.
inline constexpr unsigned char paragraphStyle = 0x19;
inline constexpr unsigned char paragraphSpaceBefore = 0x12; // EMU
inline constexpr unsigned char paragraphSpaceAfter = 0x13;  // EMU
/// Line spacing: with bit 0 set, eighths of an EMU (a fixed height); with
/// bit 1 set, the line's height in EMU at a 96 pt font, 1218176 being
/// single spacing (both as libmspub reads them).
inline constexpr unsigned char paragraphLineSpacing = 0x34;
inline constexpr std::uint32_t lineSpacingInPoints = 1;
inline constexpr std::uint32_t lineSpacingInLines = 2;

} // namespace zentrope::pubformat
