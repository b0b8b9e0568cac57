// Writing Office drawing records and property tables.
#include "mkpub/escher_records.h"

#include "pubformat/escher.h"

namespace zentrope::mkpub {

std::size_t beginEscherRecord(ByteWriter& out, std::uint16_t versionAndInstance, std::uint16_t type)
{
    out.writeU16(versionAndInstance);
    out.writeU16(type);
    std::size_t position = out.size();
    out.writeU32(0);
    return position;
}

void endEscherRecord(ByteWriter& out, std::size_t position)
{
    out.writeU32At(position, static_cast<std::uint32_t>(out.size() - position - 4));
}

void ShapeProperties::setComplex(std::uint16_t id, std::vector<std::uint8_t> data)
{
    m_simple[id] = static_cast<std::uint32_t>(data.size());
    m_complex[id] = std::move(data);
}

void ShapeProperties::write(ByteWriter& out, std::uint16_t recordType) const
{
    const auto count = static_cast<std::uint16_t>(m_simple.size());
    std::size_t record = beginEscherRecord(out, static_cast<std::uint16_t>(count << 4 | 0x3), recordType);
    for (const auto& [id, value] : m_simple) {
        out.writeU16(id);
        out.writeU32(value);
    }
    for (const auto& [id, data] : m_complex)
        out.writeBytes(data);
    endEscherRecord(out, record);
}

} // namespace zentrope::mkpub
