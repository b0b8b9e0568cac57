// Reading the page table of a Contents stream. The stream is a mark, the
// offset of a trailer at 0x1A, chunks, and the trailer: a length, two fixed
// records and a directory (record type 0x90) holding one entry per sequence
// number, a container giving the chunk's type (id 2) and offset (id 4) for
// numbers that have a chunk. Every chunk is a length counting its own four
// bytes, then records: an id byte, a type byte, and data whose size the type
// fixes or, for containers, a length counting its own four bytes.
#include "platform/pdfprinter/declared_pages.h"

#include <cstdint>
#include <cstring>
#include <map>

namespace zentrope::pdfprinter {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char layoutMark[] = {0xE8, 0xAC, 0x2C, 0x00};
constexpr std::size_t trailerOffsetPosition = 0x1A;
constexpr double emuPerInch = 914400.0;

enum RecordType : unsigned char {
    ShapeSequenceNumber = 0x70,
    GeneralContainer = 0x88,
    Directory = 0x90,
    StringContainer = 0xC0,
};

enum ChunkType : std::uint32_t {
    PageChunk = 0x43,
    DocumentChunk = 0x44,
};

// Record ids, each meaningful within its enclosing record.
enum RecordId : unsigned char {
    EntryChunkType = 0x02,
    EntryChunkOffset = 0x04,
    DocumentSize = 0x12,
    DocumentWidth = 0x01,
    DocumentHeight = 0x02,
    DocumentPageList = 0x02,
    PageListEntry = 0x00,
    PageShapes = 0x02,
    PageMasterName = 0x0E,
};

// Sequence numbers libmspub takes for internal pages and never draws.
bool isReservedPage(std::uint32_t sequenceNumber)
{
    return sequenceNumber == 0x10d || sequenceNumber == 0x110 || sequenceNumber == 0x113 || sequenceNumber == 0x117;
}

std::uint32_t u32At(const Bytes& bytes, std::size_t position)
{
    return std::uint32_t(bytes[position]) | std::uint32_t(bytes[position + 1]) << 8
        | std::uint32_t(bytes[position + 2]) << 16 | std::uint32_t(bytes[position + 3]) << 24;
}

// The size of a record's data by its type, as libmspub reads it; -1 for a
// container, whose data starts with its length. libmspub takes types it does
// not know (Publisher writes some, such as 0x00) for records without data.
int dataSizeOfType(unsigned char type)
{
    switch (type) {
    case 0x07: case 0x10: case 0x12: case 0x18: case 0x1A:
        return 2;
    case 0x20: case 0x22: case 0x58: case 0x68: case 0x70: case 0xB8:
        return 4;
    case 0x28:
        return 8;
    case 0x38:
        return 16;
    case 0x48:
        return 24;
    case 0x80: case 0x82: case 0x88: case 0x8A: case 0x90: case 0x98: case 0xA0: case 0xC0:
        return -1;
    default:
        return 0;
    }
}

struct Record {
    unsigned char id = 0;
    unsigned char type = 0;
    std::size_t dataBegin = 0; // a container's nested records begin here
    std::size_t end = 0;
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
    if (dataSizeOfType(container.type) != -1)
        return std::nullopt;
    return recordsIn(bytes, container.dataBegin, container.end);
}

// A chunk's records, when its length lies within the stream.
std::optional<std::vector<Record>> chunkRecords(const Bytes& bytes, std::uint32_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return std::nullopt;
    const std::uint32_t length = u32At(bytes, offset);
    if (length < 4 || length > bytes.size() - offset)
        return std::nullopt;
    return recordsIn(bytes, offset + 4, offset + length);
}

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
    std::map<std::uint32_t, ChunkReference> chunks;
    std::optional<std::uint32_t> documentOffset;
};

std::optional<ChunkDirectory> readDirectory(const Bytes& bytes)
{
    if (bytes.size() < trailerOffsetPosition + 4 || std::memcmp(bytes.data(), layoutMark, sizeof layoutMark) != 0)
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
    for (std::uint32_t sequenceNumber = 0; sequenceNumber < entries->size(); ++sequenceNumber) {
        const Record& entry = (*entries)[sequenceNumber];
        if (entry.type != GeneralContainer)
            continue;
        const auto fields = recordsOf(bytes, entry);
        if (!fields)
            return std::nullopt;
        std::optional<std::uint32_t> type, offset;
        for (const Record& field : *fields) {
            if (field.id == EntryChunkType && holdsNumber(field))
                type = field.value;
            else if (field.id == EntryChunkOffset && holdsNumber(field))
                offset = field.value;
        }
        if (!type || !offset)
            continue;
        chunks.chunks[sequenceNumber] = ChunkReference{*type, *offset};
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

std::optional<DocumentTable> readDocumentChunk(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    DocumentTable table;
    bool listFound = false;
    for (const Record& record : *records) {
        if (record.id == DocumentSize) {
            const auto sizes = recordsOf(bytes, record);
            if (!sizes)
                return std::nullopt;
            for (const Record& size : *sizes) {
                if (size.id == DocumentWidth && holdsNumber(size))
                    table.widthInches = size.value / emuPerInch;
                else if (size.id == DocumentHeight && holdsNumber(size))
                    table.heightInches = size.value / emuPerInch;
            }
        } else if (record.id == DocumentPageList) {
            const auto entries = recordsOf(bytes, record);
            if (!entries)
                return std::nullopt;
            listFound = true;
            for (const Record& entry : *entries)
                if (entry.id == PageListEntry && holdsNumber(entry))
                    table.pageSequenceNumbers.push_back(entry.value);
        }
    }
    if (!listFound || !(table.widthInches > 0 && table.heightInches > 0))
        return std::nullopt;
    return table;
}

struct PageTable {
    bool isMaster = false;
    std::size_t shapeCount = 0;
};

std::optional<PageTable> readPageChunk(const Bytes& bytes, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    PageTable page;
    for (const Record& record : *records) {
        if (record.id == PageShapes) {
            const auto shapes = recordsOf(bytes, record);
            if (!shapes)
                return std::nullopt;
            for (const Record& shape : *shapes)
                page.shapeCount += shape.type == ShapeSequenceNumber;
        } else if (record.id == PageMasterName && record.type == StringContainer) {
            // A master page carries its own name; an ordinary page an empty one.
            for (std::size_t position = record.dataBegin; position < record.end; ++position)
                page.isMaster = page.isMaster || bytes[position] != 0;
        }
    }
    return page;
}

} // namespace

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
        const auto page = readPageChunk(bytes, found->second.offset);
        if (!page)
            return std::nullopt;
        if (page->isMaster)
            continue;
        pages.push_back(DeclaredPage{document->widthInches, document->heightInches, page->shapeCount});
    }
    return pages;
}

} // namespace zentrope::pdfprinter
