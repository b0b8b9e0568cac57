// The reads of ByteCursor: each checks its range before it touches a byte.
#include "pubformat/byte_cursor.h"

#include <type_traits>

namespace zentrope::pubformat {

ByteCursor::ByteCursor(std::span<const std::uint8_t> bytes, ByteOrder order) : m_bytes(bytes), m_end(bytes.size()), m_order(order)
{ }

ByteCursor::ByteCursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end, ByteOrder order)
    : m_bytes(bytes), m_order(order)
{
    if (begin > end || end > bytes.size()) {
        m_failed = true;
        return;
    }
    m_begin = m_position = begin;
    m_end = end;
}

template <typename Number> std::optional<Number> ByteCursor::numberAt(std::size_t position) const
{
    // Comparing position with m_end first keeps m_end - position from wrapping; with m_end 10, a
    // 4-byte read at 8 fails, since only 2 bytes are left.
    if (position < m_begin || position > m_end || m_end - position < sizeof(Number))
        return std::nullopt;
    using Unsigned = std::make_unsigned_t<Number>;
    Unsigned value = 0;
    for (std::size_t index = 0; index < sizeof(Number); ++index) {
        // Little-endian gives byte index its own significance; big-endian reverses it, so the
        // bytes 12 34 read as a uint16 give 0x1234.
        const std::size_t significance = m_order == ByteOrder::LittleEndian ? index : sizeof(Number) - 1 - index;
        // The shift promotes narrow types to int, so the cast brings the result back to Unsigned.
        value = static_cast<Unsigned>(value | Unsigned(m_bytes[position + index]) << (8 * significance));
    }
    // For int32, C++20 conversion wraps modulo 2^32, so 0xFFFFFFFF becomes -1.
    return static_cast<Number>(value);
}

template <typename Number> std::optional<Number> ByteCursor::readNumber()
{
    // A failed cursor reads nothing, even when bytes remain in range.
    const auto number = m_failed ? std::nullopt : numberAt<Number>(m_position);
    if (!number) {
        m_failed = true;
        return std::nullopt;
    }
    m_position += sizeof(Number);
    return number;
}

std::optional<std::uint8_t> ByteCursor::readU8()
{
    return readNumber<std::uint8_t>();
}

std::optional<std::uint16_t> ByteCursor::readU16()
{
    return readNumber<std::uint16_t>();
}

std::optional<std::uint32_t> ByteCursor::readU32()
{
    return readNumber<std::uint32_t>();
}

std::optional<std::int32_t> ByteCursor::readI32()
{
    return readNumber<std::int32_t>();
}

std::optional<std::span<const std::uint8_t>> ByteCursor::readBytes(std::size_t count)
{
    // The start is taken before skip moves the position, and it stays valid because skip has
    // checked count against the range.
    const std::size_t start = m_position;
    if (!skip(count))
        return std::nullopt;
    return m_bytes.subspan(start, count);
}

std::optional<ByteCursor> ByteCursor::readPart(std::size_t count)
{
    const std::size_t start = m_position;
    if (!skip(count))
        return std::nullopt;
    // The part shares the whole span, so its positions match the parent's.
    return ByteCursor(m_bytes, start, start + count, m_order);
}

bool ByteCursor::skip(std::size_t count)
{
    // Testing against remaining() instead of adding to m_position cannot overflow.
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    m_position += count;
    return true;
}

bool ByteCursor::seek(std::size_t position)
{
    // The position may equal m_end, where every later read fails.
    if (m_failed || position < m_begin || position > m_end) {
        m_failed = true;
        return false;
    }
    m_position = position;
    return true;
}

// Const reads report a miss through the empty result only and never set m_failed.
std::optional<std::uint8_t> ByteCursor::readU8At(std::size_t position) const
{
    return numberAt<std::uint8_t>(position);
}

std::optional<std::uint16_t> ByteCursor::readU16At(std::size_t position) const
{
    return numberAt<std::uint16_t>(position);
}

std::optional<std::uint32_t> ByteCursor::readU32At(std::size_t position) const
{
    return numberAt<std::uint32_t>(position);
}

} // namespace zentrope::pubformat
