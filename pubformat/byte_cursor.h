// Bounds-checked reading of a file's or a stream's bytes, modelled on LLVM's
// DataExtractor: every reader of ours reads its numbers through it, and
// mkpub's ByteWriter writes them with the same names for the same widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zentrope::pubformat {

/// The order of a number's bytes: Publisher's streams, compound files, EOT
/// files and metafiles are little-endian, PNG and JPEG big-endian.
enum class ByteOrder { LittleEndian, BigEndian };

/// The bytes of a string of bytes (a std::string's, a QByteArray's), for a
/// cursor.
inline std::span<const std::uint8_t> bytesOf(std::string_view bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

/// Reads numbers and bytes from a range of a span of bytes, at a position
/// that each read moves on. Positions count from the span's start, whatever
/// range the cursor reads: a cursor over one record of a stream names the
/// same positions as a cursor over the whole stream.
///
/// A read that would pass the range's end reads nothing: it returns nothing,
/// leaves the position where it was and puts the cursor in the failed state,
/// in which every later read that moves fails too, so that a run of reads
/// can be checked once at its end. Nothing is thrown.
class ByteCursor {
public:
    /// A cursor with nothing to read.
    ByteCursor() = default;
    /// Reads all of bytes, from their start.
    explicit ByteCursor(std::span<const std::uint8_t> bytes, ByteOrder order = ByteOrder::LittleEndian);
    /// Reads bytes from begin up to end, from begin; failed from the start
    /// when that range does not lie within bytes.
    ByteCursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end, ByteOrder order = ByteOrder::LittleEndian);

    /// The number or the bytes at the position, moving past them.
    std::optional<std::uint8_t> readU8();
    std::optional<std::uint16_t> readU16();
    std::optional<std::uint32_t> readU32();
    std::optional<std::int32_t> readI32();
    std::optional<std::span<const std::uint8_t>> readBytes(std::size_t count);
    /// A cursor over the next count bytes, with the same positions and byte
    /// order, moving past them.
    std::optional<ByteCursor> readPart(std::size_t count);

    /// Moves past count bytes; false when that passes the end.
    bool skip(std::size_t count);
    /// Moves to position, which may be the end; false when it lies outside
    /// the range.
    bool seek(std::size_t position);

    /// The number at position, which must lie wholly within the range; the
    /// cursor neither moves nor changes its state.
    std::optional<std::uint8_t> readU8At(std::size_t position) const;
    std::optional<std::uint16_t> readU16At(std::size_t position) const;
    std::optional<std::uint32_t> readU32At(std::size_t position) const;

    std::size_t position() const { return m_position; }
    std::size_t end() const { return m_end; }
    /// The bytes from the position to the end.
    std::size_t remaining() const { return m_end - m_position; }
    /// Whether a read has failed.
    bool failed() const { return m_failed; }

private:
    template <typename Number> std::optional<Number> numberAt(std::size_t position) const;
    template <typename Number> std::optional<Number> readNumber();

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_position = 0;
    ByteOrder m_order = ByteOrder::LittleEndian;
    bool m_failed = false;
};

} // namespace zentrope::pubformat
