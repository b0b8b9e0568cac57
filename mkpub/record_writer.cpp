// The record encodings of RecordWriter.
#include "mkpub/record_writer.h"

namespace zentrope::mkpub {

// Four bytes in all: the id, the U16Record type that sets the data at two bytes, and the value.
void RecordWriter::writeU16Record(std::uint8_t id, std::uint16_t value)
{
    m_out.writeU8(id);
    m_out.writeU8(pubformat::U16Record);
    m_out.writeU16(value);
}

// The caller picks the type, so this one layout of id, type and four data bytes serves every type
// that holds 32 bits.
void RecordWriter::writeU32Record(std::uint8_t id, std::uint32_t value, std::uint8_t type)
{
    m_out.writeU8(id);
    m_out.writeU8(type);
    m_out.writeU32(value);
}

void RecordWriter::writeShapeReference(std::uint8_t id, std::uint32_t sequenceNumber)
{
    m_out.writeU8(id);
    m_out.writeU8(pubformat::ShapeSequenceNumber);
    m_out.writeU32(sequenceNumber);
}

void RecordWriter::writeListEntry(std::uint8_t id, std::uint32_t sequenceNumber)
{
    m_out.writeU8(id);
    m_out.writeU8(pubformat::ShapeListEntry);
    m_out.writeU32(sequenceNumber);
}

void RecordWriter::writeEmptyRecord(std::uint8_t id, std::uint8_t type)
{
    m_out.writeU8(id);
    m_out.writeU8(type);
}

// Hand the returned position unchanged to endContainer after the nested records have been written.
std::size_t RecordWriter::beginContainer(std::uint8_t id, std::uint8_t type)
{
    m_out.writeU8(id);
    m_out.writeU8(type);
    return m_out.beginLength();
}

} // namespace zentrope::mkpub
