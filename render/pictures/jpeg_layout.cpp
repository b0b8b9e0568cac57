// Walks a JPEG's marker segments up to its frame header.
#include "render/pictures/jpeg_layout.h"

#include <cstddef>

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

unsigned byteAt(std::string_view data, std::size_t at)
{
    return static_cast<unsigned char>(data[at]);
}

unsigned bigEndian16(std::string_view data, std::size_t at)
{
    return byteAt(data, at) << 8 | byteAt(data, at + 1);
}

} // namespace

std::optional<JpegLayout> passableJpegLayout(std::string_view data)
{
    if (data.size() < 4 || byteAt(data, 0) != markerStart || byteAt(data, 1) != startOfImage)
        return std::nullopt;
    std::size_t at = 2;
    while (at < data.size()) {
        if (byteAt(data, at) != markerStart)
            return std::nullopt;
        while (at < data.size() && byteAt(data, at) == markerStart)
            ++at; // fill bytes
        if (at >= data.size())
            return std::nullopt;
        const unsigned char marker = static_cast<unsigned char>(byteAt(data, at++));
        if (standsAlone(marker))
            continue;
        if (marker == endOfImage || marker == startOfScan || marker == startOfImage || isOtherFrame(marker) || at + 2 > data.size())
            return std::nullopt;
        const std::size_t length = bigEndian16(data, at);
        if (length < 2 || at + length > data.size())
            return std::nullopt;
        if (marker == baselineFrame || marker == extendedFrame || marker == progressiveFrame) {
            // Precision, height, width, component count.
            if (length < 8)
                return std::nullopt;
            const JpegLayout layout{static_cast<int>(bigEndian16(data, at + 5)), static_cast<int>(bigEndian16(data, at + 3)),
                                    static_cast<int>(byteAt(data, at + 7))};
            if (byteAt(data, at + 2) != 8 || layout.width == 0 || layout.height == 0 || (layout.components != 1 && layout.components != 3))
                return std::nullopt;
            return layout;
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace zentrope::render
