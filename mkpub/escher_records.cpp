// Writing Office drawing records and property tables.
#include "mkpub/escher_records.h"

#include "pubformat/escher.h"

namespace zentrope::mkpub {

std::size_t beginEscherRecord(ByteWriter& out, std::uint16_t type, std::uint16_t version, std::uint16_t instance)
{
    out.writeU16(pubformat::escher::versionAndInstance(version, instance));
    out.writeU16(type);
    std::size_t position = out.size();
    out.writeU32(0);
    return position;
}

std::size_t beginEscherContainer(ByteWriter& out, std::uint16_t type, std::uint16_t instance)
{
    return beginEscherRecord(out, type, pubformat::escher::containerVersion, instance);
}

void endEscherRecord(ByteWriter& out, std::size_t position)
{
    // The length counts what follows its own four bytes.
    out.writeU32At(position, static_cast<std::uint32_t>(out.size() - position - sizeof(std::uint32_t)));
}

void ShapeProperties::setComplex(std::uint16_t id, std::vector<std::uint8_t> data)
{
    m_simple[id] = static_cast<std::uint32_t>(data.size());
    m_complex[id] = std::move(data);
}

void ShapeProperties::write(ByteWriter& out, std::uint16_t recordType) const
{
    const auto count = static_cast<std::uint16_t>(m_simple.size());
    std::size_t record = beginEscherRecord(out, recordType, pubformat::escher::propertiesVersion, count);
    for (const auto& [id, value] : m_simple) {
        out.writeU16(id);
        out.writeU32(value);
    }
    for (const auto& [id, data] : m_complex)
        out.writeBytes(data);
    endEscherRecord(out, record);
}

} // namespace zentrope::mkpub
