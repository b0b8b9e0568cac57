// The shapes of a Publisher document's Escher stream (pubformat/escher.h) as
// plain values: each shape's properties, client anchor and client data.
// libmspub reads the same records but keeps what it reads to itself.
#pragma once

#include "render/readers/publisher_records.h"
#include "pubformat/escher.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

/// A rectangle's edges in EMUs.
struct EscherRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct EscherShape {
    /// Simple properties by id.
    std::map<std::uint16_t, std::uint32_t> properties;
    /// The data of the complex properties by id; a property whose data runs
    /// past the table's record is left out.
    std::map<std::uint16_t, Bytes> complexProperties;
    /// The simple properties of the second (tertiary) table, whose ids
    /// overlap the first's with other meanings.
    std::map<std::uint16_t, std::uint32_t> tertiaryProperties;
    /// The client anchor's (id, value) pairs; empty for a shape placed in a
    /// group, whose anchor is relative to the group.
    std::map<std::uint16_t, std::uint32_t> anchor;
    /// Where the shape stands on the page, in EMUs from the page's centre:
    /// its client anchor, or for a shape placed in a group its child anchor
    /// carried through the coordinates of the groups around it. Nothing when
    /// the records that place it are missing.
    std::optional<EscherRect> placement;
    /// The client data's (id, value) pairs.
    std::map<std::uint16_t, std::uint32_t> clientData;
    bool hasClientData = false;
    /// The shape record's flags and its instance, the shape's kind
    /// (pubformat/escher.h).
    std::uint32_t flags = 0;
    std::uint16_t kind = 0;
    /// The drawing (from 0) the shape belongs to, and how many group
    /// containers enclose it: 1 for a shape of the drawing's top group.
    std::size_t drawing = 0;
    int groupDepth = 0;
    /// Which group, counted from 1 in stream order over the groups placed in
    /// a drawing's top group, the shape lies in; 0 for a shape of the top
    /// group itself.
    std::size_t group = 0;

    /// The property id (its flag bits ignored), when the shape has it.
    std::optional<std::uint32_t> property(std::uint16_t id) const;
    /// The data of the complex property id, when the shape has it.
    const Bytes* complexProperty(std::uint16_t id) const;
    /// The tertiary property id, when the shape has it.
    std::optional<std::uint32_t> tertiaryProperty(std::uint16_t id) const;
};

/// A record of an Escher stream: its header's fields and a cursor over its
/// data.
struct EscherRecord {
    std::uint16_t version = 0;
    std::uint16_t instance = 0;
    std::uint16_t type = 0;
    pubformat::ByteCursor data;

    bool isContainer() const { return version == pubformat::escher::containerVersion; }
};

/// The record at the cursor, which moves past it; nothing when its header or
/// its data run past the cursor's end.
std::optional<EscherRecord> readEscherRecord(pubformat::ByteCursor& cursor);

/// Every shape of escher, an Escher stream, in stream order (a group's own
/// shape before its members); what a damaged record cuts off is left out.
std::vector<EscherShape> readEscherShapes(const Bytes& escher);

/// The picture store's entries in order (a shape's picture id n is entry
/// n - 1): where each entry's picture record begins in the delay stream, or
/// nothing for an empty slot.
std::vector<std::optional<std::uint32_t>> readPictureStore(const Bytes& escher);

} // namespace zentrope::render
