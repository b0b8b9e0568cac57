// Walking the Quill stream's index of chunks, its property runs and its
// style sheet.
#include "render/readers/quill_chunks.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"

#include <cstring>
#include <set>

namespace zentrope::render {

using namespace pubformat;

namespace {

std::size_t u16At(const Bytes& bytes, std::size_t position)
{
    return std::size_t(bytes[position]) | std::size_t(bytes[position + 1]) << 8;
}

} // namespace

std::optional<std::vector<QuillChunk>> quillChunksNamed(const Bytes& bytes, const char* name)
{
    std::vector<QuillChunk> chunks;
    std::set<std::size_t> visited;
    for (std::size_t block = quillIndexOffset; block != quillNoNextBlock;) {
        if (!visited.insert(block).second || block > bytes.size() || bytes.size() - block < quillIndexBlockHeaderSize)
            return std::nullopt;
        const std::size_t count = u16At(bytes, block + 2);
        const std::size_t next = u32At(bytes, block + 4);
        const std::size_t first = block + quillIndexBlockHeaderSize;
        if ((bytes.size() - first) / quillIndexEntrySize < count)
            return std::nullopt;
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t entry = first + index * quillIndexEntrySize;
            if (std::memcmp(&bytes[entry + quillEntryNamePosition], name, 4) != 0)
                continue;
            const QuillChunk chunk{u32At(bytes, entry + quillEntryOffsetPosition), u32At(bytes, entry + quillEntryLengthPosition),
                                   std::uint16_t(bytes[entry + quillEntryIdPosition] | bytes[entry + quillEntryIdPosition + 1] << 8)};
            if (chunk.offset > bytes.size() || chunk.length > bytes.size() - chunk.offset)
                return std::nullopt;
            chunks.push_back(chunk);
        }
        block = next;
    }
    return chunks;
}

std::optional<CountedTable> countedTableIn(const Bytes& bytes, const QuillChunk& chunk)
{
    if (chunk.length < 8)
        return std::nullopt;
    const std::uint32_t count = u32At(bytes, chunk.offset), header = u32At(bytes, chunk.offset + 4);
    if (header > chunk.length - 4 || (chunk.length - 4 - header) / 4 < count)
        return std::nullopt;
    return CountedTable{count, std::size_t(chunk.offset) + 4 + header};
}

std::optional<std::vector<QuillStory>> readQuillStories(const Bytes& bytes)
{
    const auto lengthChunks = quillChunksNamed(bytes, storyLengthsChunkName);
    const auto idChunks = quillChunksNamed(bytes, storyIdsChunkName);
    if (!lengthChunks || lengthChunks->empty() || !idChunks || idChunks->empty())
        return std::nullopt;
    const QuillChunk ids = idChunks->front();
    const auto lengths = countedTableIn(bytes, lengthChunks->front());
    if (!lengths || ids.length < 8)
        return std::nullopt;
    const std::uint32_t idCount = u32At(bytes, ids.offset + 4);
    if ((ids.length - 8) / 4 < idCount)
        return std::nullopt;
    std::vector<QuillStory> stories;
    for (std::uint32_t story = 0; story < lengths->count && story < idCount; ++story)
        stories.push_back({u32At(bytes, ids.offset + 8 + 4 * std::size_t(story)), u32At(bytes, lengths->first + 4 * std::size_t(story))});
    return stories;
}

std::optional<std::vector<Record>> propertyRecordsAt(const Bytes& bytes, std::size_t position, std::size_t end)
{
    if (position > end || end - position < lengthFieldSize)
        return std::nullopt;
    const std::uint32_t length = u32At(bytes, position);
    if (length < lengthFieldSize || length > end - position)
        return std::nullopt;
    return recordsIn(bytes, position + lengthFieldSize, position + length);
}

std::optional<std::vector<QuillRun>> readQuillRuns(const Bytes& bytes, const char* name)
{
    const auto chunks = quillChunksNamed(bytes, name);
    if (!chunks)
        return std::nullopt;
    std::vector<QuillRun> runs;
    for (const QuillChunk& chunk : *chunks) {
        if (chunk.length < quillRunTableStart)
            return std::nullopt;
        const std::size_t count = u16At(bytes, chunk.offset);
        if ((chunk.length - quillRunTableStart) / 6 < count)
            return std::nullopt;
        const std::size_t ends = chunk.offset + quillRunTableStart, offsets = ends + 4 * count;
        for (std::size_t index = 0; index < count; ++index) {
            QuillRun run;
            run.end = u32At(bytes, ends + 4 * index);
            const std::size_t offset = u16At(bytes, offsets + 2 * index);
            if (offset != 0) {
                auto properties = propertyRecordsAt(bytes, chunk.offset + offset, chunk.offset + chunk.length);
                if (!properties)
                    return std::nullopt;
                run.properties = std::move(*properties);
            }
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

std::optional<std::vector<QuillStyle>> readQuillStyles(const Bytes& bytes)
{
    const auto sheets = quillChunksNamed(bytes, styleSheetChunkName);
    if (!sheets || sheets->size() < 2)
        return std::nullopt;
    const QuillChunk sheet = (*sheets)[1];
    const std::size_t end = std::size_t(sheet.offset) + sheet.length;
    if (sheet.length < styleSheetTableStart)
        return std::nullopt;
    const std::uint32_t count = u32At(bytes, sheet.offset + 4);
    if ((sheet.length - styleSheetTableStart) / 4 < count)
        return std::nullopt;
    std::vector<QuillStyle> styles;
    for (std::uint32_t element = 0; element + 1 < count; element += 2) {
        QuillStyle style;
        for (std::uint32_t part = 0; part < 2; ++part) {
            const std::size_t position = sheet.offset + styleSheetTableStart
                + std::size_t(u32At(bytes, sheet.offset + styleSheetTableStart + 4 * (element + part))) + styleElementSpare;
            auto records = propertyRecordsAt(bytes, position, end);
            if (!records)
                return std::nullopt;
            (part == 0 ? style.character : style.paragraph) = std::move(*records);
        }
        styles.push_back(std::move(style));
    }
    return styles;
}

} // namespace zentrope::render
