// A TrueType font in the compact form MicroType Express compresses: the
// font's tables, with its glyphs' outlines as triplet-coded points and its
// control values as differences (the first block), the glyphs' push data
// (the second, empty here: every instruction stays in the third) and their
// instructions (the third). loca is left to the reader to rebuild, hdmx and
// VDMX are left out.
#pragma once

#include "core/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zentrope::mkpub {

using CompactFont = std::array<std::vector<std::uint8_t>, 3>;

/// The three blocks of `trueType`. Fails, naming the reason, for a font
/// whose tables cannot be read.
Result<CompactFont> compactFontOf(std::span<const std::uint8_t> trueType);

} // namespace zentrope::mkpub
