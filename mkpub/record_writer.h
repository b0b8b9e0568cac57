// Publisher's property records, used in the Contents stream and in Quill's
// styles: one byte of id, one byte of type, then data whose size the type
// fixes (type 0x10: 2 bytes, 0x20: 4 bytes, 0x78: none) or, for containers
// (type 0x88), a length followed by nested records.
#pragma once

#include "mkpub/byte_writer.h"
#include "pubformat/contents.h"

#include <cstdint>

namespace zentrope::mkpub {

class RecordWriter {
public:
    explicit RecordWriter(ByteWriter& out) : m_out(out) { }

    void writeU16Record(std::uint8_t id, std::uint16_t value);
    void writeU32Record(std::uint8_t id, std::uint32_t value);
    /// A record of type 0x70: the sequence number of a shape on a page.
    void writeShapeReference(std::uint8_t id, std::uint32_t sequenceNumber);
    /// A record of type 0x68: a shape's sequence number in a list of shapes.
    void writeListEntry(std::uint8_t id, std::uint32_t sequenceNumber);
    /// A record without data (type 0x78), used as a placeholder.
    void writeEmptyRecord(std::uint8_t id);

    /// Opens a container record; close it with endContainer.
    std::size_t beginContainer(std::uint8_t id, std::uint8_t type = pubformat::GeneralContainer);
    void endContainer(std::size_t position) { m_out.endLength(position); }

private:
    ByteWriter& m_out;
};

} // namespace zentrope::mkpub
