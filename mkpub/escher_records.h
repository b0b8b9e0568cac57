// Office drawing records: an 8-byte header (version and instance, type,
// length) and contents, containers holding further records; and the shape
// property table (FOPT) with its simple and complex properties.
#pragma once

#include "mkpub/byte_writer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::mkpub {

enum EscherType : std::uint16_t {
    DrawingGroupContainer = 0xF000,
    PictureStoreContainer = 0xF001,
    DrawingContainer = 0xF002,
    GroupContainer = 0xF003,
    ShapeContainer = 0xF004,
    DrawingGroupRecord = 0xF006,
    PictureStoreEntry = 0xF007,
    DrawingRecord = 0xF008,
    GroupShapeRecord = 0xF009,
    ShapeRecord = 0xF00A,
    PropertiesRecord = 0xF00B,
    ClientAnchor = 0xF010,
    ClientData = 0xF011,
    JpegPicture = 0xF01D,
    PngPicture = 0xF01E,
};

/// Opens a record; the returned position goes to endEscherRecord, which sets
/// the length to the bytes written after the header.
std::size_t beginEscherRecord(ByteWriter& out, std::uint16_t versionAndInstance, std::uint16_t type);
void endEscherRecord(ByteWriter& out, std::size_t position);

/// A shape's property table, written in id order as Office does.
class ShapeProperties {
public:
    void set(std::uint16_t id, std::uint32_t value) { m_simple[id] = value; }
    /// A complex property (an id with bit 15 set): its value is the length
    /// of `data`, which follows the table.
    void setComplex(std::uint16_t id, std::vector<std::uint8_t> data);
    /// Writes the table as a record of recordType: the primary table
    /// (PropertiesRecord) or another, such as the tertiary one.
    void write(ByteWriter& out, std::uint16_t recordType = PropertiesRecord) const;
    bool empty() const { return m_simple.empty(); }

private:
    std::map<std::uint16_t, std::uint32_t> m_simple;
    std::map<std::uint16_t, std::vector<std::uint8_t>> m_complex;
};

} // namespace zentrope::mkpub
