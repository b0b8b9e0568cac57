// Office drawing records: an 8-byte header (version and instance, type,
// length) and contents, containers holding further records; and the shape
// property table (FOPT) with its simple and complex properties.
#pragma once

#include "mkpub/byte_writer.h"
#include "pubformat/escher.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zentrope::mkpub {

/// Opens a record of this type, version and instance; the returned position
/// goes to endEscherRecord, which sets the length to the bytes written after
/// the header.
std::size_t beginEscherRecord(ByteWriter& out, std::uint16_t type, std::uint16_t version = pubformat::escher::plainVersion,
                              std::uint16_t instance = 0);
/// Opens a container of this type.
std::size_t beginEscherContainer(ByteWriter& out, std::uint16_t type, std::uint16_t instance = 0);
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
    void write(ByteWriter& out, std::uint16_t recordType = pubformat::escher::PropertiesRecord) const;
    bool empty() const { return m_simple.empty(); }

private:
    std::map<std::uint16_t, std::uint32_t> m_simple;
    std::map<std::uint16_t, std::vector<std::uint8_t>> m_complex;
};

} // namespace zentrope::mkpub
