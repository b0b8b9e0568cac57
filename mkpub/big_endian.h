// Big-endian numbers appended to a byte buffer, for the font formats (sfnt
// tables, MicroType Express) that keep their numbers that way.
#pragma once

#include <cstdint>
#include <vector>

namespace zentrope::mkpub {

inline void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int byte = bytes - 1; byte >= 0; --byte)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
}

inline void appendU16BigEndian(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    appendBigEndian(out, value, 2);
}

} // namespace zentrope::mkpub
