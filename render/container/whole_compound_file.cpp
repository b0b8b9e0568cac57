// Checking a compound file's length against its allocation table (the
// header's fields are described in pubformat/compound_file.h). Each table
// entry is the next sector of a chain, or a mark: free, end of chain, or a
// table sector.
#include "render/container/whole_compound_file.h"

#include "pubformat/byte_cursor.h"
#include "pubformat/compound_file.h"

#include <cstdint>
#include <string>

namespace zentrope::render {
namespace {

using namespace pubformat;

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
    // A copy: the next read of the file reuses the buffer.
    const std::string headerCopy(reinterpret_cast<const char*>(headerBytes), compoundHeaderSize);
    ByteCursor header(bytesOf(headerCopy));
    const auto shift = header.readU16At(sectorShiftPosition);
    if (!shift || !isSectorShift(*shift))
        return false;
    const std::size_t sectorSize = std::size_t(1) << *shift;
    const auto tableSectors = header.readU32At(tableSectorCountPosition);
    // Larger files list further table sectors in a chain of their own; no
    // Publisher document comes near that size (about 7 MB).
    if (!tableSectors || *tableSectors == 0 || *tableSectors > tableSectorsListedInHeader || !header.seek(tableSectorListPosition))
        return false;
    if (file.seek(0, librevenge::RVNG_SEEK_END) != 0)
        return false;
    const std::uint64_t fileSize = std::uint64_t(file.tell());
    const auto holdsSector = [&](std::uint64_t sector) { return (sector + 2) * sectorSize <= fileSize; };
    const std::size_t entriesPerSector = sectorSize / sizeof(std::uint32_t);
    for (std::uint32_t index = 0; index < *tableSectors; ++index) {
        const auto tableSector = header.readU32();
        if (!tableSector || !holdsSector(*tableSector))
            return false;
        const unsigned char* tableBytes = bytesAt(file, (std::uint64_t(*tableSector) + 1) * sectorSize, sectorSize);
        if (!tableBytes)
            return false;
        ByteCursor table(std::span<const std::uint8_t>(tableBytes, sectorSize));
        for (std::size_t entry = 0; entry < entriesPerSector; ++entry)
            if (table.readU32() != freeSector && !holdsSector(std::uint64_t(index) * entriesPerSector + entry))
                return false;
    }
    return true;
}

} // namespace zentrope::render
