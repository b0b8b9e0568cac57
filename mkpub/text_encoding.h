// Text as Publisher stores it: UTF-16 little-endian code units.
#pragma once

#include <string>
#include <string_view>

namespace zentrope::mkpub {

/// Converts UTF-8 to UTF-16; a byte that does not start a valid sequence
/// becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);

} // namespace zentrope::mkpub
