// Bounds-checked reading of Publisher's record grammar.
#include "render/readers/publisher_records.h"

#include "pubformat/contents.h"

#include <cstring>

namespace zentrope::render {

using namespace pubformat;

std::uint32_t u32At(const Bytes& bytes, std::size_t position)
{
    return std::uint32_t(bytes[position]) | std::uint32_t(bytes[position + 1]) << 8 | std::uint32_t(bytes[position + 2]) << 16
        | std::uint32_t(bytes[position + 3]) << 24;
}

bool holdsNumber(const Record& record)
{
    const int size = dataSizeOfType(record.type);
    return size == 2 || size == 4;
}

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
    for (std::uint32_t sequenceNumber = 0; sequenceNumber < entries->size(); ++sequenceNumber) {
        const Record& entry = (*entries)[sequenceNumber];
        if (entry.type != GeneralContainer)
            continue;
        const auto fields = recordsOf(bytes, entry);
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
        if (*type == DocumentChunk)
            chunks.documentOffset = offset;
    }
    return chunks;
}

} // namespace zentrope::render
