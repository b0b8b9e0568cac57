// One compressed block of a MicroType Express font (LZCOMP): a flag saying
// whether the bytes are run-length coded, their count (24 bits), then items
// in adaptive Huffman codes: literal bytes, and copies of bytes written
// before. A run-length coded block holds an escape byte first; the escape
// followed by a count n and a byte stands for n of that byte.
#pragma once

#include "mkpub/adaptive_huffman.h"
#include "mkpub/bit_writer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zentrope::mkpub {

/// The most bytes one block holds (before run-length decoding).
inline constexpr std::uint32_t largestLzcompBlock = (1u << 24) - 1;

class LzcompBlockWriter {
public:
    /// A block of `length` bytes (at most largestLzcompBlock), run-length
    /// coded or not. The items written must add up to exactly `length`.
    LzcompBlockWriter(std::uint32_t length, bool runLengthCoded);

    void writeLiteral(std::uint8_t byte);
    /// Repeats the `length` bytes (2 or more) that end `distance` bytes (1
    /// or more) before the current end; they may not reach past it.
    void writeCopy(std::uint32_t length, std::uint32_t distance);
    std::vector<std::uint8_t> take();

private:
    BitWriter m_out;
    int m_distanceRanges = 1;
    AdaptiveHuffmanCoder m_distances{8};
    AdaptiveHuffmanCoder m_lengths{8};
    AdaptiveHuffmanCoder m_symbols;
};

/// `bytes` as one block of literals, without run-length coding.
std::vector<std::uint8_t> lzcompLiterals(std::span<const std::uint8_t> bytes);

} // namespace zentrope::mkpub
