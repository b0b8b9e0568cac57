// Walks a JPEG's marker segments up to its frame header.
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

} // namespace

std::optional<JpegLayout> passableJpegLayout(std::string_view data)
{
    pubformat::ByteCursor cursor(pubformat::bytesOf(data), pubformat::ByteOrder::BigEndian);
    if (data.size() < 4 || cursor.readU8() != markerStart || cursor.readU8() != startOfImage)
        return std::nullopt;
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
        if (marker == endOfImage || marker == startOfScan || marker == startOfImage || isOtherFrame(*marker))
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
            if (!components)
                return std::nullopt;
            const JpegLayout layout{static_cast<int>(*width), static_cast<int>(*height), static_cast<int>(*components)};
            if (precision != 8 || layout.width == 0 || layout.height == 0 || (layout.components != 1 && layout.components != 3))
                return std::nullopt;
            return layout;
        }
    }
    return std::nullopt;
}

} // namespace zentrope::render
