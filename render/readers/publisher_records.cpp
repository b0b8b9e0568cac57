// Bounds-checked reading of Publisher's record grammar.
#include "render/readers/publisher_records.h"

#include "pubformat/contents.h"

#include <algorithm>

namespace zentrope::render {

using namespace pubformat;

// Only 2- and 4-byte types get their value filled in by readRecords. Containers (negative size)
// and other fixed sizes hold no number.
bool holdsNumber(const Record& record)
{
    const int size = dataSizeOfType(record.type);
    return size == 2 || size == 4;
}

// The cursor is taken by value, so the caller's stays where it was. Any truncated header,
// container or fixed data fails the whole list instead of returning a prefix. No bytes at all give
// an empty list.
std::optional<std::vector<Record>> readRecords(ByteCursor cursor)
{
    std::vector<Record> records;
    while (cursor.remaining() > 0) {
        const auto id = cursor.readU8();
        const auto type = cursor.readU8();
        if (!id || !type)
            return std::nullopt;
        Record record{*id, *type, cursor.position(), 0, 0};
        const int size = dataSizeOfType(record.type);
        // A negative size marks a container. dataBegin and end bound its nested records, past the
        // length field, for recordsOf to read later.
        if (size < 0) {
            const auto nested = readLengthPrefixedPart(cursor);
            if (!nested)
                return std::nullopt;
            record.dataBegin = nested->position();
            record.end = nested->end();
        } else {
            // Fixed data of any other size is skipped, and value stays 0.
            if (size == 2)
                record.value = cursor.readU16().value_or(0);
            else if (size == 4)
                record.value = cursor.readU32().value_or(0);
            else
                cursor.skip(std::size_t(size));
            // value_or has already turned a short read above into 0, so the cursor's failure state
            // is what reveals it here.
            if (cursor.failed())
                return std::nullopt;
            record.end = cursor.position();
        }
        records.push_back(record);
    }
    return records;
}

std::optional<ByteCursor> readLengthPrefixedPart(ByteCursor& cursor)
{
    const auto length = cursor.readU32();
    // The length counts its own bytes: a length of 10 leaves 6 bytes of content. A length below
    // lengthFieldSize would wrap the unsigned subtraction.
    if (!length || *length < lengthFieldSize)
        return std::nullopt;
    return cursor.readPart(*length - lengthFieldSize);
}

std::optional<std::vector<Record>> readLengthPrefixedRecords(ByteCursor& cursor)
{
    const auto part = readLengthPrefixedPart(cursor);
    if (!part)
        return std::nullopt;
    return readRecords(*part);
}

std::optional<std::vector<Record>> recordsOf(const Bytes& bytes, const Record& container)
{
    // Only type size -1 counts as a container here.
    if (dataSizeOfType(container.type) != -1)
        return std::nullopt;
    return readRecords(ByteCursor(bytes, container.dataBegin, container.end));
}

std::optional<std::vector<Record>> chunkRecords(const Bytes& bytes, std::uint32_t offset)
{
    // The cursor runs to the stream's end, so the chunk's own length prefix is what bounds it.
    ByteCursor cursor(bytes, offset, bytes.size());
    return readLengthPrefixedRecords(cursor);
}

Bytes wholeStream(librevenge::RVNGInputStream& input)
{
    Bytes bytes;
    // Seeking to 0 makes earlier reads of the input irrelevant. The loop stops at the end, or at a
    // null or empty read.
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

bool hasContentsMark(const Bytes& bytes)
{
    const auto mark = ByteCursor(bytes).readBytes(sizeof contentsMark);
    return mark && std::equal(mark->begin(), mark->end(), contentsMark);
}

std::optional<std::uint16_t> readLayoutVersion(const Bytes& bytes)
{
    if (!hasContentsMark(bytes))
        return std::nullopt;
    return ByteCursor(bytes).readU16At(layoutVersionPosition);
}

std::optional<ChunkDirectory> readDirectory(const Bytes& bytes)
{
    // The trailer offset and the mark must both be readable. A stream shorter than either yields
    // nothing.
    const auto trailerOffset = ByteCursor(bytes).readU32At(trailerOffsetPosition);
    if (!hasContentsMark(bytes) || !trailerOffset)
        return std::nullopt;
    const auto trailer = chunkRecords(bytes, *trailerOffset);
    if (!trailer)
        return std::nullopt;
    const Record* directory = nullptr;
    // When the trailer has several Directory records, the last one is used.
    for (const Record& record : *trailer)
        if (record.type == Directory)
            directory = &record;
    if (!directory)
        return std::nullopt;
    const auto entries = recordsOf(bytes, *directory);
    if (!entries)
        return std::nullopt;
    ChunkDirectory chunks;
    // A sequence number is the entry's index among all the directory's records, skipped ones
    // included. If the first record is not a container, the next entry still gets 1.
    for (std::uint32_t sequenceNumber = 0; sequenceNumber < entries->size(); ++sequenceNumber) {
        const Record& entry = (*entries)[sequenceNumber];
        if (entry.type != GeneralContainer)
            continue;
        const auto fields = recordsOf(bytes, entry);
        // A damaged entry fails the whole directory, while an entry lacking its type or offset is
        // only skipped.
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
        // If several entries are document chunks, the last one's offset is kept.
        if (*type == DocumentChunk)
            chunks.documentOffset = offset;
    }
    return chunks;
}

} // namespace zentrope::render
