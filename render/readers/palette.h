// The document's colour scheme, as the Contents stream's palette chunk holds
// it, and colours named for the drawing calls.
#pragma once

#include "render/readers/publisher_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentrope::render {

/// The palette's colours in order, each as 0x00BBGGRR; empty when the
/// document has no palette chunk.
std::vector<std::uint32_t> readPalette(const Bytes& bytes, const ChunkDirectory& directory);

/// A colour as "#rrggbb": 0x00BBGGRR, or 0x08nnnnnn for the palette's
/// colour n (black when the palette has no such colour).
std::string colorName(std::uint32_t color, const std::vector<std::uint32_t>& palette);

} // namespace zentrope::render
