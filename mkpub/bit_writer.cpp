/*
 * Packs bits, the highest first, into a growing byte vector. m_bitsInLast counts the bits used in
 * the last byte, and 8 means the next bit needs a fresh zero byte.
 */
#include "mkpub/bit_writer.h"

#include <utility>

namespace zentrope::mkpub {

void BitWriter::writeBit(bool bit)
{
    if (m_bitsInLast == 8) {
        m_bytes.push_back(0);
        m_bitsInLast = 0;
    }
    if (bit)
        m_bytes.back() |= static_cast<std::uint8_t>(0x80u >> m_bitsInLast);
    ++m_bitsInLast;
}

void BitWriter::writeBits(std::uint32_t value, int count)
{
    for (int bit = count - 1; bit >= 0; --bit)
        writeBit((value >> bit) & 1u);
}

std::vector<std::uint8_t> BitWriter::take()
{
    // Setting 8 makes the next bit start a new byte in the emptied buffer.
    m_bitsInLast = 8;
    return std::exchange(m_bytes, {});
}

} // namespace zentrope::mkpub
