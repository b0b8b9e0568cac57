// Little-endian writing and length patching for ByteWriter.
#include "mkpub/byte_writer.h"

namespace zentrope::mkpub {

void ByteWriter::writeU8(std::uint8_t value)
{
    m_bytes.push_back(value);
}

// The low byte goes first: 0x1234 is written as 34 12.
void ByteWriter::writeU16(std::uint16_t value)
{
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::writeU32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::writeZeros(std::size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
}

void ByteWriter::writeBytes(std::span<const std::uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

std::size_t ByteWriter::beginLength()
{
    std::size_t position = m_bytes.size();
    // The placeholder stays zero until endLength overwrites it.
    writeU32(0);
    return position;
}

void ByteWriter::endLength(std::size_t position)
{
    // The length counts the placeholder's own four bytes: a placeholder at 10, with the buffer
    // ending at 30, gets 20.
    writeU32At(position, static_cast<std::uint32_t>(m_bytes.size() - position));
}

// The position must point at two bytes already written, because operator[] does no bounds check.
void ByteWriter::writeU16At(std::size_t position, std::uint16_t value)
{
    m_bytes[position] = static_cast<std::uint8_t>(value);
    m_bytes[position + 1] = static_cast<std::uint8_t>(value >> 8);
}

void ByteWriter::writeU32At(std::size_t position, std::uint32_t value)
{
    // The same low-byte-first order as writeU32.
    for (int index = 0; index < 4; ++index)
        m_bytes[position + index] = static_cast<std::uint8_t>(value >> (8 * index));
}

} // namespace zentrope::mkpub
