// Reading the shapes and the picture store of a Publisher document's Escher
// stream (pubformat/escher.h) for what libmspub leaves out. Every read is
// bounds-checked; a damaged record ends the walk with what was read so far.
#pragma once

#include "render/publisher_records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

/// One shape container's plain values: its property table (complex
/// properties left out; ids without their two flag bits), its client anchor
/// and client data.
struct EscherShape {
    std::map<std::uint16_t, std::uint32_t> properties;
    std::map<std::uint16_t, std::uint32_t> anchor;
    std::map<std::uint16_t, std::uint32_t> clientData;
    bool hasClientData = false;

    /// The property id (flag bits ignored), when the shape has it.
    std::optional<std::uint32_t> property(std::uint16_t id) const;
};

/// The id of a property without the flags of its table entry.
constexpr std::uint16_t propertyNumber(std::uint16_t id)
{
    return id & 0x3FFF;
}

/// Every shape of the stream, in stream order.
std::vector<EscherShape> readEscherShapes(const Bytes& escher);

/// The picture store's entries in order (a shape's picture id n is entry
/// n - 1): where each entry's picture record begins in the delay stream, or
/// nothing for an empty slot.
std::vector<std::optional<std::uint32_t>> readPictureStore(const Bytes& escher);

} // namespace zentrope::render
