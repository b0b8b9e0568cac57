// Walks a JPEG's marker segments up to its first scan.
#include "render/pictures/jpeg_layout.h"

#include "pubformat/byte_cursor.h"

#include <cstddef>
#include <cstdint>

namespace zentrope::render {
namespace {

constexpr unsigned char markerStart = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;
constexpr unsigned char baselineFrame = 0xC0;
constexpr unsigned char extendedFrame = 0xC1;
constexpr unsigned char progressiveFrame = 0xC2;
// Frames of the other codings: C3, C5-C7, C9-CB, CD-CF (C4, C8 and CC are
// tables and an extension, not frames).
bool isOtherFrame(unsigned char marker)
{
    return marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
// Markers that stand alone, without a length: restarts and TEM.
bool standsAlone(unsigned char marker)
{
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}
constexpr unsigned char huffmanTables = 0xC4;
constexpr unsigned char quantizationTables = 0xDB;
// libjpeg's limit on a side, which PDF readers decode with.
constexpr int largestSide = 65500;

// Whether a segment holds whole quantization tables: each a byte of
// precision (0: 8-bit, 1: 16-bit entries) and destination (0 to 3), then
// its 64 entries.
bool holdsQuantizationTables(pubformat::ByteCursor segment)
{
    do {
        const auto kind = segment.readU8();
        if (!kind || (*kind >> 4) > 1 || (*kind & 0x0F) > 3 || !segment.skip(64u * ((*kind >> 4) + 1)))
            return false;
    } while (segment.remaining() > 0);
    return true;
}

// Whether a segment holds whole Huffman tables that can be decoded: each a
// byte of class (0: DC, 1: AC) and destination (0 to 3), the counts of its
// codes of each length from 1 to 16 bits, no more codes of a length than
// the shorter ones leave room for, then its values.
bool holdsHuffmanTables(pubformat::ByteCursor segment)
{
    do {
        const auto kind = segment.readU8();
        if (!kind || (*kind >> 4) > 1 || (*kind & 0x0F) > 3)
            return false;
        long room = 1;
        std::size_t values = 0;
        for (int length = 1; length <= 16; ++length) {
            const auto count = segment.readU8();
            room = room * 2 - count.value_or(0);
            values += count.value_or(0);
            if (!count || room < 0)
                return false;
        }
        if (values > 256 || !segment.skip(values))
            return false;
    } while (segment.remaining() > 0);
    return true;
}

} // namespace

std::optional<JpegLayout> passableJpegLayout(std::string_view data)
{
    pubformat::ByteCursor cursor(pubformat::bytesOf(data), pubformat::ByteOrder::BigEndian);
    if (data.size() < 4 || cursor.readU8() != markerStart || cursor.readU8() != startOfImage)
        return std::nullopt;
    std::optional<JpegLayout> layout;
    bool quantization = false, huffman = false;
    while (cursor.remaining() > 0) {
        if (cursor.readU8() != markerStart)
            return std::nullopt;
        std::optional<std::uint8_t> marker;
        do
            marker = cursor.readU8();
        while (marker == markerStart); // fill bytes
        if (!marker)
            return std::nullopt;
        if (standsAlone(*marker))
            continue;
        if (marker == endOfImage || marker == startOfImage || isOtherFrame(*marker))
            return std::nullopt;
        // The segment's length counts its own two bytes.
        const auto length = cursor.readU16At(cursor.position());
        auto segment = length && *length >= 2 ? cursor.readPart(*length) : std::nullopt;
        if (!segment)
            return std::nullopt;
        if (marker == baselineFrame || marker == extendedFrame || marker == progressiveFrame) {
            segment->skip(2);
            const auto precision = segment->readU8();
            const auto height = segment->readU16();
            const auto width = segment->readU16();
            const auto components = segment->readU8();
            if (!components || layout)
                return std::nullopt;
            layout = JpegLayout{static_cast<int>(*width), static_cast<int>(*height), static_cast<int>(*components)};
            if (precision != 8 || layout->width == 0 || layout->height == 0 || layout->width > largestSide
                || layout->height > largestSide || (layout->components != 1 && layout->components != 3))
                return std::nullopt;
        } else if (marker == quantizationTables || marker == huffmanTables) {
            segment->skip(2);
            if (!(marker == quantizationTables ? holdsQuantizationTables(*segment) : holdsHuffmanTables(*segment)))
                return std::nullopt;
            (marker == quantizationTables ? quantization : huffman) = true;
        } else if (marker == startOfScan) {
            // The first scan needs the frame and its tables before it, and
            // the picture its end after the coded data (in which a marker
            // byte is always stuffed, so the first end marker is the end).
            const std::string_view rest = data.substr(cursor.position());
            if (!layout || !quantization || !huffman || rest.find("\xFF\xD9") == std::string_view::npos)
                return std::nullopt;
            return layout;
        }
    }
    return std::nullopt;
}

} // namespace zentrope::render
