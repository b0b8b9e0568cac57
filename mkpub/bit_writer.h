// Bits written most significant first into bytes, the last byte padded with
// zeros: the order MicroType Express's compressed blocks are read in.
#pragma once

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

class BitWriter {
public:
    void writeBit(bool bit);
    /// The low `count` bits of value, the highest first.
    void writeBits(std::uint32_t value, int count);
    /// The bytes written, the last one padded.
    std::vector<std::uint8_t> take();

private:
    std::vector<std::uint8_t> m_bytes;
    int m_bitsInLast = 8;
};

} // namespace zentrope::mkpub
