// Publisher's property records, used in the Contents stream and in Quill's
// styles: one byte of id, one byte of type, then data whose size the type
// fixes or, for containers, a length followed by nested records
// (pubformat/contents.h).
#pragma once

#include "mkpub/byte_writer.h"
#include "pubformat/contents.h"

#include <cstdint>

namespace zentrope::mkpub {

class RecordWriter {
public:
    explicit RecordWriter(ByteWriter& out) : m_out(out) { }

    void writeU16Record(std::uint8_t id, std::uint16_t value);
    /// A 32-bit number, of one of the types that hold one.
    void writeU32Record(std::uint8_t id, std::uint32_t value, std::uint8_t type = pubformat::U32Record);
    /// The sequence number of a shape on a page.
    void writeShapeReference(std::uint8_t id, std::uint32_t sequenceNumber);
    /// A shape's sequence number in a list of shapes.
    void writeListEntry(std::uint8_t id, std::uint32_t sequenceNumber);
    /// A record without data: a placeholder, or a flag whose type is its
    /// value.
    void writeEmptyRecord(std::uint8_t id, std::uint8_t type = pubformat::EmptyRecord);

    /// Opens a container record; close it with endContainer.
    std::size_t beginContainer(std::uint8_t id, std::uint8_t type = pubformat::GeneralContainer);
    void endContainer(std::size_t position) { m_out.endLength(position); }

private:
    ByteWriter& m_out;
};

} // namespace zentrope::mkpub
