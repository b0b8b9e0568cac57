// What a PDF needs to know to hold a JPEG picture as it is (DCTDecode): its
// size and number of colour components, read from its frame header.
#pragma once

#include <optional>
#include <string_view>

namespace zentrope::render {

struct JpegLayout {
    int width = 0;
    int height = 0;
    int components = 0; // 1: grey, 3: colour
};

/// The layout of the JPEG in data when a PDF can hold it unchanged: 8 bits
/// a sample, Huffman-coded (baseline, extended or progressive), grey or
/// colour, at most 65,500 pixels a side, with its quantization and Huffman
/// tables (whole, and Huffman tables that can be decoded) before its first
/// scan, and its end marker after it. None for anything else: CMYK,
/// arithmetic or lossless coding, a height left to a later marker, data cut
/// short, a scan missing or before its frame, a second frame.
std::optional<JpegLayout> passableJpegLayout(std::string_view data);

} // namespace zentrope::render
