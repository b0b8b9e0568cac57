// The OLE compound file that holds a Publisher document: the header fields
// our readers check before handing the file to a library, and the names of
// the property-set streams. One source for the writer and the readers.
//
// The header is 512 bytes: the signature, then (at fixed offsets) the byte
// order mark, the sector size as a power of two, the number of allocation
// table sectors and the first 109 of their sector numbers. Sector n starts
// at (n + 1) * sector size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrope::pubformat {

/// The first eight bytes of every compound file.
inline constexpr unsigned char compoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

/// The size of the header, and of the first read of a file.
inline constexpr std::size_t compoundHeaderSize = 512;

/// Where the byte order mark (FE FF, little-endian) is kept.
inline constexpr std::size_t byteOrderPosition = 0x1C;
inline constexpr std::uint16_t byteOrderMark = 0xFFFE;

/// Where the sector size's power of two (16 bits) is kept; 9 (512 bytes) in
/// version 3 files and 12 (4096 bytes) in version 4.
inline constexpr std::size_t sectorShiftPosition = 0x1E;
inline constexpr unsigned smallSectorShift = 9;
inline constexpr unsigned largeSectorShift = 12;
constexpr bool isSectorShift(unsigned shift)
{
    return shift == smallSectorShift || shift == largeSectorShift;
}

/// Where the number of allocation table sectors (32 bits) is kept.
inline constexpr std::size_t tableSectorCountPosition = 0x2C;

/// Where the header lists the first allocation table sectors, and how many.
inline constexpr std::size_t tableSectorListPosition = 0x4C;
inline constexpr std::size_t tableSectorsListedInHeader = 109;

/// An allocation table entry for a sector that no stream uses.
inline constexpr std::uint32_t freeSector = 0xFFFFFFFF;

/// The property-set streams: title, subject, author, keywords, comments,
/// times; and company, category.
inline constexpr char summaryInformationStream[] = "\005SummaryInformation";
inline constexpr char documentSummaryInformationStream[] = "\005DocumentSummaryInformation";
/// A property set's header and its first section's id and offset.
inline constexpr std::size_t propertySetHeaderSize = 48;

} // namespace zentrope::pubformat
