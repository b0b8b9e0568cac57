// Checking a compound file's length against its allocation table. The header
// (512 bytes) gives the sector size as a power of two at 0x1E, the number of
// allocation-table sectors at 0x2C and the first 109 of their numbers at
// 0x4C; sector n starts at (n + 1) * sector size. Each table entry is the
// next sector of a chain, or a mark: free, end of chain, or a table sector.
#include "render/whole_compound_file.h"

#include <cstdint>

namespace zentrope::render {
namespace {

constexpr std::size_t headerSize = 512;
constexpr std::size_t sectorsListedInHeader = 109;
constexpr std::uint32_t freeSector = 0xFFFFFFFF;

std::uint32_t u32At(const std::string& bytes, std::size_t position)
{
    const auto byte = [&](std::size_t index) { return std::uint32_t(static_cast<unsigned char>(bytes[position + index])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

} // namespace

bool holdsEverySector(const std::string& file)
{
    if (file.size() < headerSize)
        return false;
    const unsigned shift = static_cast<unsigned char>(file[0x1E]) | static_cast<unsigned>(static_cast<unsigned char>(file[0x1F])) << 8;
    if (shift != 9 && shift != 12)
        return false;
    const std::size_t sectorSize = std::size_t(1) << shift;
    const std::uint32_t tableSectors = u32At(file, 0x2C);
    // Larger files list further table sectors in a chain of their own; no
    // Publisher document comes near that size (about 7 MB).
    if (tableSectors == 0 || tableSectors > sectorsListedInHeader)
        return false;
    const auto holdsSector = [&](std::uint64_t sector) { return (sector + 2) * sectorSize <= file.size(); };
    const std::size_t entriesPerSector = sectorSize / 4;
    for (std::uint32_t index = 0; index < tableSectors; ++index) {
        const std::uint32_t tableSector = u32At(file, 0x4C + 4 * index);
        if (!holdsSector(tableSector))
            return false;
        const std::size_t start = (std::size_t(tableSector) + 1) * sectorSize;
        for (std::size_t entry = 0; entry < entriesPerSector; ++entry)
            if (u32At(file, start + 4 * entry) != freeSector && !holdsSector(std::uint64_t(index) * entriesPerSector + entry))
                return false;
    }
    return true;
}

} // namespace zentrope::render
