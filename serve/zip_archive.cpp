// A ZIP archive written entry by entry (PKWARE APPNOTE 6.3, method 0).
#include "serve/zip_archive.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <limits>
#include <unistd.h>

namespace zentrope {

namespace {

// Every multi-byte field, these signatures included, is written little-endian by put16 and put32.
constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endOfDirectorySignature = 0x06054b50;
constexpr std::uint16_t versionNeeded = 20;
constexpr std::uint16_t utf8NamesFlag = 1 << 11;
constexpr std::uint16_t storedMethod = 0;
// 1980-01-01 00:00, the format's earliest time: the archive is made and
// sent at once, so its entries' times tell nothing.
constexpr std::uint16_t dosTime = 0;
// The date packs years since 1980 from bit 9, the month from bit 5 and the day in the low five
// bits, giving year 0, month 1, day 1.
constexpr std::uint16_t dosDate = (0 << 9) | (1 << 5) | 1;
// In the local header the CRC follows the signature (4 bytes) and version, flags, method, time and
// date (2 bytes each): 4 + 5 × 2 = 14.
constexpr std::size_t crcOffsetInLocalHeader = 14;
// Offsets and sizes are 32-bit fields without the 64-bit extensions, so this is the largest value
// any of them can record.
constexpr std::uint64_t classicLimit = std::numeric_limits<std::uint32_t>::max();

void put16(std::string& bytes, std::uint16_t value)
{
    // Low byte first: 0x1234 is written as 0x34, then 0x12.
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value)
{
    put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

Result<std::unique_ptr<ZipArchive>> ZipArchive::create(const std::string& path)
{
    // O_EXCL makes an existing file an error, so no archive is overwritten; the constructor is
    // private, so every archive starts from a descriptor opened here.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return failure("The archive \"" + path + "\" cannot be made: " + std::strerror(errno) + ".");
    return std::unique_ptr<ZipArchive>(new ZipArchive(path, descriptor));
}

ZipArchive::~ZipArchive()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

Status ZipArchive::writeBytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const auto written = write(m_descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failure("The archive \"" + m_path + "\" cannot be written: " + std::strerror(errno) + ".");
        bytes += written;
        size -= static_cast<std::size_t>(written);
        // m_written is the current end of the file; it gives each entry's offset and the
        // directory's offset.
        m_written += static_cast<std::uint64_t>(written);
    }
    // The limit is checked after the bytes are written, so the file may already be past it; the
    // caller gets a failure instead of an archive with truncated offsets.
    if (m_written > classicLimit)
        return failure("The archive \"" + m_path + "\" would pass the 4 GiB a ZIP archive without extensions can hold.");
    return {};
}

Status ZipArchive::beginEntry(const std::string& name)
{
    if (name.size() > std::numeric_limits<std::uint16_t>::max())
        return failure("The name \"" + name + "\" is too long for a ZIP archive.");
    // The offset is taken before the header is written, because endEntry patches the header
    // relative to its start; the cast holds because writeBytes fails once m_written passes the
    // 32-bit limit.
    m_entries.push_back({name, 0, 0, static_cast<std::uint32_t>(m_written)});
    std::string header;
    put32(header, localHeaderSignature);
    put16(header, versionNeeded);
    // Only the UTF-8 names flag is set and no data descriptor follows the data, so the real CRC
    // and sizes must be written back into this header by endEntry.
    put16(header, utf8NamesFlag);
    put16(header, storedMethod);
    put16(header, dosTime);
    put16(header, dosDate);
    put32(header, 0); // CRC, compressed and uncompressed size: filled in by endEntry
    put32(header, 0);
    put32(header, 0);
    put16(header, static_cast<std::uint16_t>(name.size()));
    put16(header, 0);
    header += name;
    return writeBytes(header.data(), header.size());
}

Status ZipArchive::endEntry(std::uint32_t crc, std::uint64_t size)
{
    if (size > classicLimit)
        return failure("The archive \"" + m_path + "\" would pass the 4 GiB a ZIP archive without extensions can hold.");
    auto& entry = m_entries.back();
    entry.crc = crc;
    // A stored entry's compressed and uncompressed sizes are equal, so the same value fills both
    // fields.
    entry.size = static_cast<std::uint32_t>(size);
    std::string sizes;
    put32(sizes, entry.crc);
    put32(sizes, entry.size);
    put32(sizes, entry.size);
    // pwrite writes at an explicit offset without moving the file position, so the next entry
    // still goes at the end; a short write counts as a failure.
    if (pwrite(m_descriptor, sizes.data(), sizes.size(), static_cast<off_t>(entry.offset + crcOffsetInLocalHeader))
        != static_cast<ssize_t>(sizes.size()))
        return failure("The archive \"" + m_path + "\" cannot be written: " + std::strerror(errno) + ".");
    return {};
}

Status ZipArchive::addFile(const std::string& name, const std::string& source)
{
    const int input = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return failure("\"" + source + "\" cannot be read: " + std::strerror(errno) + ".");
    // The lambda lets every exit, TRY_STATUS returns included, reach the single close of the input
    // below.
    auto status = [&]() -> Status {
        TRY_STATUS(beginEntry(name));
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        std::vector<char> buffer(65536); // not on the stack of a connection's thread
        for (;;) {
            const auto got = read(input, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return failure("\"" + source + "\" cannot be read: " + std::strerror(errno) + ".");
            if (got == 0)
                break;
            // The CRC is carried across reads starting from 0, so at the end it is the CRC of the
            // whole file.
            crc = libdeflate_crc32(crc, buffer.data(), static_cast<std::size_t>(got));
            size += static_cast<std::uint64_t>(got);
            TRY_STATUS(writeBytes(buffer.data(), static_cast<std::size_t>(got)));
        }
        return endEntry(crc, size);
    }();
    close(input);
    return status;
}

Status ZipArchive::addText(const std::string& name, const std::string& contents)
{
    TRY_STATUS(beginEntry(name));
    TRY_STATUS(writeBytes(contents.data(), contents.size()));
    // The text is in memory, so its CRC is computed over all of it in one call.
    return endEntry(libdeflate_crc32(0, contents.data(), contents.size()), contents.size());
}

Status ZipArchive::finish()
{
    // Taken before the directory is written, this is where the directory starts; the cast holds
    // since writeBytes refused any end past 32 bits.
    const auto directoryOffset = static_cast<std::uint32_t>(m_written);
    std::string directory;
    for (const auto& entry : m_entries) {
        put32(directory, centralHeaderSignature);
        // A high byte of 3 marks the entry as made on Unix, which is why the external attributes
        // below carry a Unix mode in their upper 16 bits.
        put16(directory, (3 << 8) | versionNeeded); // made on Unix
        put16(directory, versionNeeded);
        put16(directory, utf8NamesFlag);
        put16(directory, storedMethod);
        put16(directory, dosTime);
        put16(directory, dosDate);
        put32(directory, entry.crc);
        put32(directory, entry.size);
        put32(directory, entry.size);
        put16(directory, static_cast<std::uint16_t>(entry.name.size()));
        put16(directory, 0);              // extra field
        put16(directory, 0);              // comment
        put16(directory, 0);              // disk
        put16(directory, 0);              // internal attributes
        put32(directory, 0100644u << 16); // a regular file, rw-r--r--
        put32(directory, entry.offset);
        directory += entry.name;
    }
    // The count is checked before anything more is written, because the end record holds it in 16
    // bits.
    if (m_entries.size() > std::numeric_limits<std::uint16_t>::max())
        return failure("The archive \"" + m_path + "\" would hold more entries than a ZIP archive without extensions can.");
    TRY_STATUS(writeBytes(directory.data(), directory.size()));
    std::string end;
    put32(end, endOfDirectorySignature);
    // Both disk numbers are zero, since the archive is a single file.
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint16_t>(m_entries.size()));
    put16(end, static_cast<std::uint16_t>(m_entries.size()));
    put32(end, static_cast<std::uint32_t>(directory.size()));
    put32(end, directoryOffset);
    // The archive has no comment.
    put16(end, 0);
    TRY_STATUS(writeBytes(end.data(), end.size()));
    // The member is cleared before closing, so the destructor never closes the descriptor again,
    // even when close fails.
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (close(descriptor) != 0)
        return failure("The archive \"" + m_path + "\" cannot be written: " + std::strerror(errno) + ".");
    return {};
}

} // namespace zentrope
