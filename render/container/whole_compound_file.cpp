// Checking a compound file's length against its allocation table (the
// header's fields are described in pubformat/compound_file.h). Each table
// entry is the next sector of a chain, or a mark: free, end of chain, or a
// table sector.
#include "render/container/whole_compound_file.h"

#include "pubformat/compound_file.h"

#include <cstdint>
#include <string>

namespace zentrope::render {
namespace {

using namespace pubformat;

std::uint32_t u32At(const unsigned char* bytes, std::size_t position)
{
    const auto byte = [&](std::size_t index) { return std::uint32_t(bytes[position + index]); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// `count` bytes at `position`, or null when the file ends first.
const unsigned char* bytesAt(librevenge::RVNGInputStream& file, std::uint64_t position, std::size_t count)
{
    if (file.seek(long(position), librevenge::RVNG_SEEK_SET) != 0)
        return nullptr;
    unsigned long read = 0;
    const unsigned char* bytes = file.read(count, read);
    return read == count ? bytes : nullptr;
}

} // namespace

bool holdsEverySector(librevenge::RVNGInputStream& file)
{
    const unsigned char* headerBytes = bytesAt(file, 0, compoundHeaderSize);
    if (!headerBytes)
        return false;
    const std::string header(reinterpret_cast<const char*>(headerBytes), compoundHeaderSize);
    const auto* headerData = reinterpret_cast<const unsigned char*>(header.data());
    const unsigned shift = headerData[sectorShiftPosition] | unsigned(headerData[sectorShiftPosition + 1]) << 8;
    if (shift != smallSectorShift && shift != largeSectorShift)
        return false;
    const std::size_t sectorSize = std::size_t(1) << shift;
    const std::uint32_t tableSectors = u32At(headerData, tableSectorCountPosition);
    // Larger files list further table sectors in a chain of their own; no
    // Publisher document comes near that size (about 7 MB).
    if (tableSectors == 0 || tableSectors > tableSectorsListedInHeader)
        return false;
    if (file.seek(0, librevenge::RVNG_SEEK_END) != 0)
        return false;
    const std::uint64_t fileSize = std::uint64_t(file.tell());
    const auto holdsSector = [&](std::uint64_t sector) { return (sector + 2) * sectorSize <= fileSize; };
    const std::size_t entriesPerSector = sectorSize / 4;
    for (std::uint32_t index = 0; index < tableSectors; ++index) {
        const std::uint32_t tableSector = u32At(headerData, tableSectorListPosition + 4 * index);
        if (!holdsSector(tableSector))
            return false;
        const unsigned char* table = bytesAt(file, (std::uint64_t(tableSector) + 1) * sectorSize, sectorSize);
        if (!table)
            return false;
        for (std::size_t entry = 0; entry < entriesPerSector; ++entry)
            if (u32At(table, 4 * entry) != freeSector && !holdsSector(std::uint64_t(index) * entriesPerSector + entry))
                return false;
    }
    return true;
}

} // namespace zentrope::render
