// Walking the Quill stream's index of chunks, its property runs and its
// style sheet.
#include "render/readers/quill_chunks.h"

#include "pubformat/contents.h"
#include "pubformat/quill.h"

#include <QString>

#include <algorithm>
#include <set>

namespace zentrope::render {

using namespace pubformat;

// Follows the index blocks from quillIndexOffset through each block's next offset until
// quillNoNextBlock. Matching chunks are collected in index order across blocks, and none matching
// gives an empty list. A block revisited through a cycle fails the walk instead of looping
// forever.
std::optional<std::vector<QuillChunk>> quillChunksNamed(const Bytes& bytes, const char* name)
{
    std::vector<QuillChunk> chunks;
    std::set<std::size_t> visited;
    for (std::size_t block = quillIndexOffset; block != quillNoNextBlock;) {
        ByteCursor index(bytes);
        // Each block starts with 2 skipped bytes, then a 16-bit entry count and the 32-bit offset
        // of the next block.
        if (!visited.insert(block).second || !index.seek(block) || !index.skip(2))
            return std::nullopt;
        const auto count = index.readU16();
        const auto next = index.readU32();
        // Dividing instead of multiplying keeps count times entry size from overflowing while
        // checking that all entries fit in the stream.
        if (!count || !next || index.remaining() / quillIndexEntrySize < *count)
            return std::nullopt;
        for (std::size_t entry = 0; entry < *count; ++entry) {
            // Each entry is a mark, a name, a 16-bit id, spare bytes plus another name-sized
            // field, then offset and length. The skips are not checked one by one; a short entry
            // shows up as a failed read below.
            index.skip(sizeof quillEntryMark);
            const auto entryName = index.readBytes(quillChunkNameSize);
            const auto id = index.readU16();
            index.skip(sizeof quillEntrySpare + quillChunkNameSize);
            const auto offset = index.readU32();
            const auto length = index.readU32();
            if (!entryName || !id || !offset || !length)
                return std::nullopt;
            // Exactly quillChunkNameSize bytes are compared, so name must supply that many.
            if (!std::equal(entryName->begin(), entryName->end(), name))
                continue;
            // Checking by subtraction avoids overflow: an offset equal to the stream's size passes
            // only with length 0, giving an empty chunk.
            if (*offset > bytes.size() || *length > bytes.size() - *offset)
                return std::nullopt;
            chunks.push_back(QuillChunk{*offset, *length, *id});
        }
        block = *next;
    }
    return chunks;
}

ByteCursor chunkCursor(const Bytes& bytes, const QuillChunk& chunk)
{
    // Positions stay absolute in the stream, but reads cannot pass the chunk's end.
    return ByteCursor(bytes, chunk.offset, std::size_t(chunk.offset) + chunk.length);
}

std::optional<CountedTable> readCountedTable(const Bytes& bytes, const QuillChunk& chunk, const CountedTableLayout& layout)
{
    ByteCursor cursor = chunkCursor(bytes, chunk);
    // Layout positions are relative to the chunk's start. A failed seek or read is caught only at
    // the check below, through count and the cursor's failure state.
    cursor.seek(chunk.offset + layout.countPosition);
    std::optional<std::uint32_t> count;
    if (layout.countSize == 2)
        count = cursor.readU16();
    else
        count = cursor.readU32();
    cursor.seek(chunk.offset + layout.entriesPosition);
    if (layout.headerBeforeEntries && !readLengthPrefixedPart(cursor))
        return std::nullopt;
    // An entry size of 0 skips the fit check, for tables whose entries vary in size. On success
    // the entries cursor sits at the first entry.
    if (!count || cursor.failed() || (layout.entrySize > 0 && cursor.remaining() / layout.entrySize < *count))
        return std::nullopt;
    return CountedTable{*count, cursor};
}

std::vector<std::uint32_t> readNumbers(CountedTable& table)
{
    std::vector<std::uint32_t> numbers;
    // Up to count 32-bit numbers are read, advancing the table's cursor. Failed reads are dropped,
    // so the result can be shorter than count.
    for (std::uint32_t index = 0; index < table.count; ++index)
        if (const auto number = table.entries.readU32())
            numbers.push_back(*number);
    return numbers;
}

// The starts are firstStart followed by each boundary except the last. For a first start of 0 and
// boundaries 5, 9 and 12, the starts are 0, 5 and 9, with the last token ending at 12. With no
// boundaries the list is empty.
std::optional<TokenStretches> readTokenStretches(const Bytes& bytes, const QuillChunk& chunk)
{
    auto table = readCountedTable(bytes, chunk, storyTokensTable);
    const auto firstStart = chunkCursor(bytes, chunk).readU32At(chunk.offset + storyTokensTable.entriesPosition + tokenFirstStartPosition);
    if (!table || !firstStart)
        return std::nullopt;
    // The last boundary ends the last token's stretch.
    std::vector<std::size_t> starts{*firstStart};
    for (const std::uint32_t boundary : readNumbers(*table))
        starts.push_back(boundary);
    starts.pop_back();
    // The cursor handed on has already passed the boundaries.
    return TokenStretches{std::move(starts), table->entries};
}

// Only the first lengths chunk and the first ids chunk are read. They pair up by index, and
// entries beyond the shorter table are ignored.
std::optional<std::vector<QuillStory>> readQuillStories(const Bytes& bytes)
{
    const auto lengthChunks = quillChunksNamed(bytes, storyLengthsChunkName);
    const auto idChunks = quillChunksNamed(bytes, storyIdsChunkName);
    if (!lengthChunks || lengthChunks->empty() || !idChunks || idChunks->empty())
        return std::nullopt;
    auto lengthTable = readCountedTable(bytes, lengthChunks->front(), storyLengthsTable);
    auto idTable = readCountedTable(bytes, idChunks->front(), storyIdsTable);
    if (!lengthTable || !idTable)
        return std::nullopt;
    const std::vector<std::uint32_t> lengths = readNumbers(*lengthTable), ids = readNumbers(*idTable);
    std::vector<QuillStory> stories;
    for (std::size_t story = 0; story < lengths.size() && story < ids.size(); ++story)
        stories.push_back({ids[story], lengths[story]});
    return stories;
}

// Story texts follow one another as UTF-16 units in the first text chunk, in story order. A story
// longer than what remains ends the list, keeping the stories before it. A missing table or chunk
// gives an empty list.
std::vector<QuillStoryText> readQuillStoryTexts(const Bytes& bytes)
{
    const auto stories = readQuillStories(bytes);
    const auto texts = quillChunksNamed(bytes, textChunkName);
    if (!stories || !texts || texts->empty())
        return {};
    std::vector<QuillStoryText> result;
    ByteCursor characters = chunkCursor(bytes, texts->front());
    for (const QuillStory& story : *stories) {
        if (story.length > characters.remaining() / 2)
            break;
        std::u16string text(story.length, u'\0');
        for (char16_t& character : text)
            character = characters.readU16().value_or(0);
        result.push_back({story.id, std::move(text)});
    }
    return result;
}

// Each chunk's table holds count 32-bit run ends, then count 16-bit property offsets relative to
// the chunk's start. Runs of several chunks are joined in order, and first indexes into that
// joined list.
std::optional<std::vector<QuillRun>> readQuillRuns(const Bytes& bytes, const char* name)
{
    const auto chunks = quillChunksNamed(bytes, name);
    if (!chunks)
        return std::nullopt;
    std::vector<QuillRun> runs;
    for (const QuillChunk& chunk : *chunks) {
        auto table = readCountedTable(bytes, chunk, propertyRunsTable);
        if (!table)
            return std::nullopt;
        // The ends, then the offsets of the properties.
        const std::size_t first = runs.size();
        for (std::uint32_t index = 0; index < table->count; ++index)
            runs.push_back({table->entries.readU32().value_or(0), {}});
        for (std::uint32_t index = 0; index < table->count; ++index) {
            const std::size_t offset = table->entries.readU16().value_or(0);
            // An offset of 0 leaves the run without properties.
            if (offset == 0)
                continue;
            // A run's property set is read within its own chunk only, and a damaged set fails all
            // runs.
            ByteCursor cursor(bytes, chunk.offset + offset, std::size_t(chunk.offset) + chunk.length);
            auto properties = readLengthPrefixedRecords(cursor);
            if (!properties)
                return std::nullopt;
            runs[first + index].properties = std::move(*properties);
        }
    }
    return runs;
}

namespace {

// Gives styles the headings the kinds of the first sheet, kinds, say; a
// sheet that does not list every style tells none.
void addHeadings(const Bytes& bytes, const QuillChunk& kinds, std::vector<QuillStyle>& styles)
{
    auto table = readCountedTable(bytes, kinds, styleSheetTable);
    if (!table)
        return;
    const std::vector<std::uint32_t> offsets = readNumbers(*table);
    // The first sheet must hold exactly one kind per style; otherwise no heading is set.
    if (offsets.size() != styles.size())
        return;
    for (std::size_t index = 0; index < offsets.size(); ++index) {
        ByteCursor cursor(bytes, kinds.offset + styleSheetTable.entriesPosition + offsets[index], std::size_t(kinds.offset) + kinds.length);
        // The kind lies styleKindSpare bytes into the entry, at an offset relative to the entries'
        // start. An unreadable kind leaves that style's heading at 0.
        const auto kind = cursor.skip(styleKindSpare) ? cursor.readU32() : std::nullopt;
        if (kind)
            styles[index].heading = headingOfStyleKind(static_cast<std::int32_t>(*kind));
    }
}

} // namespace

// Styles come from the second style sheet chunk and headings from the first. Its offsets come in
// pairs, character records then paragraph records, so 6 offsets give 3 styles and a seventh
// unpaired one is ignored.
std::optional<std::vector<QuillStyle>> readQuillStyles(const Bytes& bytes)
{
    const auto sheets = quillChunksNamed(bytes, styleSheetChunkName);
    if (!sheets || sheets->size() < 2)
        return std::nullopt;
    const QuillChunk sheet = (*sheets)[1];
    auto table = readCountedTable(bytes, sheet, styleSheetTable);
    if (!table)
        return std::nullopt;
    const std::vector<std::uint32_t> offsets = readNumbers(*table);
    std::vector<QuillStyle> styles;
    for (std::size_t element = 0; element + 1 < offsets.size(); element += 2) {
        QuillStyle style;
        for (std::size_t part = 0; part < 2; ++part) {
            ByteCursor cursor(bytes, sheet.offset + styleSheetTable.entriesPosition + offsets[element + part],
                              std::size_t(sheet.offset) + sheet.length);
            // A damaged element fails the whole style list.
            auto records = cursor.skip(styleElementSpare) ? readLengthPrefixedRecords(cursor) : std::nullopt;
            if (!records)
                return std::nullopt;
            (part == 0 ? style.character : style.paragraph) = std::move(*records);
        }
        styles.push_back(std::move(style));
    }
    // Headings are added last because addHeadings matches them against the finished style count.
    addHeadings(bytes, (*sheets)[0], styles);
    return styles;
}

// The table's count fixed-size entries are followed by count names. Each name is a 16-bit length,
// that many UTF-16 units, then 4 spare bytes.
std::optional<std::vector<QString>> readQuillFonts(const Bytes& bytes)
{
    const auto chunks = quillChunksNamed(bytes, fontsChunkName);
    if (!chunks || chunks->empty())
        return std::nullopt;
    auto table = readCountedTable(bytes, chunks->front(), fontsTable);
    if (!table)
        return std::nullopt;
    // Past the spares, to the names.
    ByteCursor& cursor = table->entries;
    cursor.skip(fontsTable.entrySize * table->count);
    std::vector<QString> fonts;
    for (std::uint32_t index = 0; index < table->count; ++index) {
        const auto characters = cursor.readU16();
        if (!characters || cursor.remaining() / 2 < *characters)
            return std::nullopt;
        QString name;
        for (std::size_t character = 0; character < *characters; ++character)
            name += QChar(cursor.readU16().value_or(0));
        if (!cursor.skip(sizeof(std::uint32_t))) // the spare after the name
            return std::nullopt;
        // Empty names are skipped, so the list can be shorter than count and a font's place need
        // not match its table index.
        if (*characters > 0)
            fonts.push_back(name);
    }
    return fonts;
}

} // namespace zentrope::render
