// Embedded OpenType (EOT), the form a document's embedded fonts take: a
// header, then the font data, its last FontDataSize bytes. The font data is
// a TrueType font, optionally compressed with MicroType Express (MTX) and
// optionally XOR-obscured. One source for the writer and the readers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrope::pubformat {

// Header fields (little-endian).
inline constexpr std::size_t eotSizeOffset = 0;
inline constexpr std::size_t eotFontDataSizeOffset = 4;
inline constexpr std::size_t eotVersionOffset = 8;
inline constexpr std::size_t eotFlagsOffset = 12;
inline constexpr std::size_t eotMagicOffset = 34;
inline constexpr std::uint16_t eotMagic = 0x504C;
inline constexpr std::uint32_t eotVersion1 = 0x00010000;
/// A version 1 header with empty names: the fixed fields, then the four
/// name sizes with their paddings.
inline constexpr std::size_t eotSmallestHeader = 96;

// Flags.
inline constexpr std::uint32_t eotCompressedFlag = 0x00000004; // MicroType Express
inline constexpr std::uint32_t eotObscuredFlag = 0x10000000;   // every byte XORed with the key
inline constexpr std::uint8_t eotObscuringKey = 0x50;

/// MicroType Express data: a version byte, the copy limit and the offsets
/// of the second and third blocks (24 bits each, big-endian, from the start
/// of the data), then three LZCOMP compressed blocks: the font with its
/// glyphs in a compact form, the glyphs' push data, their instructions.
inline constexpr std::size_t mtxHeaderSize = 10;
/// The version whose blocks start with their run-length flag.
inline constexpr std::uint8_t mtxVersion = 3;

} // namespace zentrope::pubformat
