// The shapes of a Publisher document's Escher stream (pubformat/escher.h) as
// plain values: each shape's properties, client anchor and client data.
// libmspub reads the same records but keeps what it reads to itself.
#pragma once

#include "render/publisher_records.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::render {

struct EscherShape {
    /// Simple properties by id (complex ones are left out).
    std::map<std::uint16_t, std::uint32_t> properties;
    /// The client anchor's (id, value) pairs; empty for a shape placed in a
    /// group, whose anchor is relative to the group.
    std::map<std::uint16_t, std::uint32_t> anchor;
    /// The client data's (id, value) pairs.
    std::map<std::uint16_t, std::uint32_t> clientData;
    bool hasClientData = false;
};

/// Every shape of escher, an Escher stream, in stream order; what a damaged
/// record cuts off is left out.
std::vector<EscherShape> readEscherShapes(const Bytes& escher);

} // namespace zentrope::render
