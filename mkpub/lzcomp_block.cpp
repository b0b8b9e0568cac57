// The main model's symbols are the 256 bytes, then 8 copy symbols for each
// range of distances the block needs (3 bits a range), then three one-byte
// copies (2, 4 and 6 back), which this writer does not use. A copy's length
// (less 2, or less 3 from 512 bytes back) goes in 2-bit groups with a
// continuation bit: the first group in the copy symbol, the rest in the
// lengths model; its distance (less 1) follows in 3-bit groups in the
// distances model.
#include "mkpub/lzcomp_block.h"

#include <bit>

namespace zentrope::mkpub {

namespace {

constexpr int literalCount = 256;
constexpr int lengthGroupBits = 2;
constexpr int lengthContinues = 1 << lengthGroupBits;
constexpr int distanceGroupBits = 3;
constexpr int copySymbolsPerRange = 1 << distanceGroupBits;
constexpr std::uint32_t farDistance = 512;

// The number of distance ranges a block of `length` bytes has.
int distanceRangesFor(std::uint32_t length)
{
    int ranges = 1;
    while ((std::uint64_t{1} << (distanceGroupBits * ranges)) < length)
        ++ranges;
    return ranges;
}

// Bits used by value, counting 0 as one bit.
int bitsUsed(std::uint32_t value)
{
    return value == 0 ? 1 : std::bit_width(value);
}

} // namespace

LzcompBlockWriter::LzcompBlockWriter(std::uint32_t length, bool runLengthCoded)
    : m_distanceRanges(distanceRangesFor(length)), m_symbols(literalCount + copySymbolsPerRange * m_distanceRanges + 3)
{
    m_out.writeBit(runLengthCoded);
    m_out.writeBits(length, 24);
}

void LzcompBlockWriter::writeLiteral(std::uint8_t byte)
{
    m_symbols.write(m_out, byte);
}

void LzcompBlockWriter::writeCopy(std::uint32_t length, std::uint32_t distance)
{
    const std::uint32_t value = length - (distance >= farDistance ? 3 : 2);
    const int ranges = (bitsUsed(distance - 1) + distanceGroupBits - 1) / distanceGroupBits;
    const int groups = (bitsUsed(value) + lengthGroupBits - 1) / lengthGroupBits;
    for (int group = groups - 1; group >= 0; --group) {
        int symbol = static_cast<int>((value >> (group * lengthGroupBits)) & (lengthContinues - 1));
        if (group > 0)
            symbol |= lengthContinues;
        if (group == groups - 1)
            m_symbols.write(m_out, literalCount + symbol + (ranges - 1) * copySymbolsPerRange);
        else
            m_lengths.write(m_out, symbol);
    }
    for (int group = ranges - 1; group >= 0; --group)
        m_distances.write(m_out, static_cast<int>(((distance - 1) >> (group * distanceGroupBits)) & (copySymbolsPerRange - 1)));
}

std::vector<std::uint8_t> LzcompBlockWriter::take()
{
    return m_out.take();
}

std::vector<std::uint8_t> lzcompLiterals(std::span<const std::uint8_t> bytes)
{
    LzcompBlockWriter block(static_cast<std::uint32_t>(bytes.size()), false);
    for (const std::uint8_t byte : bytes)
        block.writeLiteral(byte);
    return block.take();
}

} // namespace zentrope::mkpub
