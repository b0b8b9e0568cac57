// Reading the page table of a Contents stream, whose layout
// pubformat/contents.h describes.
#include "render/declared_pages.h"

#include "pubformat/contents.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace zentrope::render {
namespace {

using Bytes = std::vector<unsigned char>;
using namespace pubformat;

// Reads a little-endian 32-bit value. Callers check that four bytes remain at `position` first.
std::uint32_t u32At(const Bytes& bytes, std::size_t position)
{
    return std::uint32_t(bytes[position]) | std::uint32_t(bytes[position + 1]) << 8
        | std::uint32_t(bytes[position + 2]) << 16 | std::uint32_t(bytes[position + 3]) << 24;
}

// One record: a two-byte header of id and type, then data whose size dataSizeOfType gives from the
// type. For a length-prefixed container, dataBegin is past its length word and end is past the
// whole record.
struct Record {
    unsigned char id = 0;
    unsigned char type = 0;
    std::size_t dataBegin = 0; // a container's nested records begin here
    std::size_t end = 0;
    // Zero for records of any other data size.
    std::uint32_t value = 0;   // the data of a 2- or 4-byte record
};

// Publisher stores the same number in records of several types (a chunk's
// type in 0x18, its offset in 0xB8, a page in 0x70 or 0x20).
bool holdsNumber(const Record& record)
{
    const int size = dataSizeOfType(record.type);
    return size == 2 || size == 4;
}

// The records between begin and end, in order; nothing when one of them runs
// past end.
std::optional<std::vector<Record>> recordsIn(const Bytes& bytes, std::size_t begin, std::size_t end)
{
    // A negative size marks a record whose four-byte length counts itself, so a length below 4 is
    // rejected. A container at position 10 with length 12 gets dataBegin 16 and end 24. Every
    // bound is tested as a difference from `end`, so no sum can wrap past it.
    std::vector<Record> records;
    std::size_t position = begin;
    while (position < end) {
        if (end - position < 2)
            return std::nullopt;
        Record record{bytes[position], bytes[position + 1], position + 2, 0, 0};
        const int size = dataSizeOfType(record.type);
        if (size < 0) {
            if (end - record.dataBegin < 4)
                return std::nullopt;
            const std::uint32_t length = u32At(bytes, record.dataBegin);
            if (length < 4 || length > end - record.dataBegin)
                return std::nullopt;
            record.end = record.dataBegin + length;
            record.dataBegin += 4;
        } else {
            if (end - record.dataBegin < std::size_t(size))
                return std::nullopt;
            record.end = record.dataBegin + std::size_t(size);
            // Two-byte values are little-endian too.
            if (size == 2)
                record.value = std::uint32_t(bytes[record.dataBegin]) | std::uint32_t(bytes[record.dataBegin + 1]) << 8;
            else if (size == 4)
                record.value = u32At(bytes, record.dataBegin);
        }
        records.push_back(record);
        position = record.end;
    }
    return records;
}

std::optional<std::vector<Record>> recordsOf(const Bytes& bytes, const Record& container)
{
    // Only a type of size -1 nests records; a fixed-size record is refused here.
    if (dataSizeOfType(container.type) != -1)
        return std::nullopt;
    return recordsIn(bytes, container.dataBegin, container.end);
}

// A chunk's records, when its length lies within the stream.
std::optional<std::vector<Record>> chunkRecords(const Bytes& bytes, std::uint32_t offset)
{
    // A chunk starts with a four-byte length that counts itself; its records fill the rest.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return std::nullopt;
    const std::uint32_t length = u32At(bytes, offset);
    if (length < 4 || length > bytes.size() - offset)
        return std::nullopt;
    return recordsIn(bytes, offset + 4, offset + length);
}

// Reads from the start in 64 KiB pieces. A failed or empty read stops the loop, leaving the bytes
// gathered so far.
Bytes wholeStream(librevenge::RVNGInputStream& input)
{
    Bytes bytes;
    input.seek(0, librevenge::RVNG_SEEK_SET);
    while (!input.isEnd()) {
        unsigned long count = 0;
        const unsigned char* data = input.read(65536, count);
        if (!data || count == 0)
            break;
        bytes.insert(bytes.end(), data, data + count);
    }
    return bytes;
}

struct ChunkReference {
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
};

// The directory's chunks by sequence number, and the document chunk's offset.
struct ChunkDirectory {
    // Keyed by the entry's position in the directory's record list.
    std::map<std::uint32_t, ChunkReference> chunks;
    std::optional<std::uint32_t> documentOffset;
};

// Needs the contents mark at the start and room for the trailer's offset. If the trailer holds
// several Directory records, the last one is used.
std::optional<ChunkDirectory> readDirectory(const Bytes& bytes)
{
    if (bytes.size() < trailerOffsetPosition + 4 || std::memcmp(bytes.data(), contentsMark, sizeof contentsMark) != 0)
        return std::nullopt;
    const auto trailer = chunkRecords(bytes, u32At(bytes, trailerOffsetPosition));
    if (!trailer)
        return std::nullopt;
    const Record* directory = nullptr;
    for (const Record& record : *trailer)
        if (record.type == Directory)
            directory = &record;
    if (!directory)
        return std::nullopt;
    const auto entries = recordsOf(bytes, *directory);
    if (!entries)
        return std::nullopt;
    ChunkDirectory chunks;
    // The sequence number is the index among all of the directory's records, skipped ones
    // included, so numbers stay aligned with the list page entries refer to.
    for (std::uint32_t sequenceNumber = 0; sequenceNumber < entries->size(); ++sequenceNumber) {
        const Record& entry = (*entries)[sequenceNumber];
        if (entry.type != GeneralContainer)
            continue;
        const auto fields = recordsOf(bytes, entry);
        // An entry whose nested records overrun fails the whole directory. An entry lacking a type
        // or an offset is simply left out.
        if (!fields)
            return std::nullopt;
        std::optional<std::uint32_t> type, offset;
        for (const Record& field : *fields) {
            if (field.id == id::entryChunkType && holdsNumber(field))
                type = field.value;
            else if (field.id == id::entryChunkOffset && holdsNumber(field))
                offset = field.value;
        }
        if (!type || !offset)
            continue;
        chunks.chunks[sequenceNumber] = ChunkReference{*type, *offset};
        // When several entries are document chunks, the last one's offset is kept.
        if (*type == DocumentChunk)
            chunks.documentOffset = offset;
    }
    return chunks;
}

struct DocumentTable {
    double widthInches = 0;
    double heightInches = 0;
    std::vector<std::uint32_t> pageSequenceNumbers;
};

// Width and height come from the nested records of documentSize and are converted from EMU to
// inches. Page entries are kept in list order.
std::optional<DocumentTable> readDocumentChunk(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    DocumentTable table;
    bool listFound = false;
    for (const Record& record : *records) {
        if (record.id == id::documentSize) {
            const auto sizes = recordsOf(bytes, record);
            if (!sizes)
                return std::nullopt;
            for (const Record& size : *sizes) {
                if (size.id == id::documentWidth && holdsNumber(size))
                    table.widthInches = size.value / emuPerInch;
                else if (size.id == id::documentHeight && holdsNumber(size))
                    table.heightInches = size.value / emuPerInch;
            }
        } else if (record.id == id::documentPageList) {
            const auto entries = recordsOf(bytes, record);
            if (!entries)
                return std::nullopt;
            listFound = true;
            for (const Record& entry : *entries)
                if (entry.id == id::pageListEntry && holdsNumber(entry))
                    table.pageSequenceNumbers.push_back(entry.value);
        }
    }
    // The page list must be present, though it may be empty, and both dimensions must be positive;
    // an absent size leaves them at 0 and fails here.
    if (!listFound || !(table.widthInches > 0 && table.heightInches > 0))
        return std::nullopt;
    return table;
}

struct PageTable {
    bool isMaster = false;
    std::size_t shapeCount = 0;
};

// Counts the page's ShapeSequenceNumber records. The page is a master when any byte of its name
// string is nonzero.
std::optional<PageTable> readPageChunk(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    PageTable page;
    for (const Record& record : *records) {
        if (record.id == id::pageShapes) {
            const auto shapes = recordsOf(bytes, record);
            if (!shapes)
                return std::nullopt;
            for (const Record& shape : *shapes)
                page.shapeCount += shape.type == ShapeSequenceNumber;
        } else if (record.id == id::pageMasterName && record.type == StringContainer) {
            // A master page carries its own name; an ordinary page an empty one.
            for (std::size_t position = record.dataBegin; position < record.end; ++position)
                page.isMaster = page.isMaster || bytes[position] != 0;
        }
    }
    return page;
}

} // namespace

// Any record that overruns, or any listed page the directory lacks, gives nullopt for the whole
// stream. The result may be empty when every listed page is reserved, not a page chunk, or a
// master. Each page carries the document's single page size.
std::optional<std::vector<DeclaredPage>> readDeclaredPages(librevenge::RVNGInputStream& contents)
{
    const Bytes bytes = wholeStream(contents);
    const auto directory = readDirectory(bytes);
    if (!directory || !directory->documentOffset)
        return std::nullopt;
    const auto document = readDocumentChunk(bytes, *directory->documentOffset);
    if (!document)
        return std::nullopt;
    std::vector<DeclaredPage> pages;
    // Pages come out in the order of the document's list, not the directory's.
    for (std::uint32_t sequenceNumber : document->pageSequenceNumbers) {
        // Publisher lists internal pages too, which libmspub knows by number.
        if (isReservedPage(sequenceNumber))
            continue;
        // A listed number without a chunk is a list the directory does not match.
        const auto found = directory->chunks.find(sequenceNumber);
        if (found == directory->chunks.end())
            return std::nullopt;
        // Publisher lists some internal pages with chunks of other types;
        // libmspub draws only page chunks.
        if (found->second.type != PageChunk)
            continue;
        // A page chunk whose records cannot be followed fails the whole reading rather than being
        // skipped.
        const auto page = readPageChunk(bytes, found->second.offset);
        if (!page)
            return std::nullopt;
        if (page->isMaster)
            continue;
        pages.push_back(DeclaredPage{document->widthInches, document->heightInches, page->shapeCount});
    }
    return pages;
}

} // namespace zentrope::render
