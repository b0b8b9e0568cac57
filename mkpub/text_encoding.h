// Text as Publisher stores it: UTF-16 little-endian code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrope::mkpub {

/// Converts UTF-8 to UTF-16; a byte that does not start a valid sequence
/// becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);

/// Text as a WordArt property or a font's name holds it: UTF-16LE bytes,
/// ending in a 0.
std::vector<std::uint8_t> nulTerminatedUtf16(const std::u16string& text);

} // namespace zentrope::mkpub
