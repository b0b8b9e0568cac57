// A growing little-endian byte buffer, with length fields that are filled in
// once the data they measure has been written. Every stream of a Publisher
// file is built with it. It mirrors the readers' pubformat::ByteCursor: the
// same names for the same widths (writeU16 and readU16, writeU32At and
// readU32At).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrope::mkpub {

class ByteWriter {
public:
    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    void writeI32(std::int32_t value) { writeU32(static_cast<std::uint32_t>(value)); }
    void writeZeros(std::size_t count);
    void writeBytes(std::span<const std::uint8_t> bytes);

    /// Writes a 4-byte placeholder and returns its position, for endLength.
    std::size_t beginLength();
    /// Sets the placeholder at `position` to the number of bytes from it to
    /// the current end: Publisher's lengths count their own four bytes.
    void endLength(std::size_t position);

    /// Overwrites the number at position, written before.
    void writeU16At(std::size_t position, std::uint16_t value);
    void writeU32At(std::size_t position, std::uint32_t value);

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace zentrope::mkpub
