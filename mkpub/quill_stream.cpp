// Writing the Quill stream. An index at 0x18 lists named chunks:
//   TEXT  the stories' UTF-16 text, one after another; CR ends a paragraph
//   STRS  each story's length in characters;  SYID  each story's id
//   FDPC  character styles and FDPP paragraph styles: where each run or
//         paragraph ends (a byte offset in this stream) and its properties
//   STSH  style sheets: the first tells each style's kind, the second
//         holds the default paragraph style's spacing when the document
//         sets one, and a style for each heading the paragraphs use
//   FONT  font names;  PL  text colours;  TCD  where a table's cells end
//   TOKN  a story's tokens: its page numbers and hyperlinks, with the
//         links' addresses
//   MCLD  how each text box's story is set (pubformat/quill.h): its
//         hyphenation and its frame's size
#include "mkpub/quill_stream.h"

#include "mkpub/byte_writer.h"
#include "mkpub/record_writer.h"
#include "mkpub/text_encoding.h"
#include "mkpub/units.h"
#include "pubformat/quill.h"
#include "pubformat/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace zentrope::mkpub {

namespace {

using namespace pubformat;

// Style tables address their records with 16-bit offsets, so long texts get
// several tables of at most this many entries.
constexpr std::size_t entriesPerStyleTable = 256;
// The reader keeps style ends in 16 bits.
constexpr std::uint32_t largestStyleEnd = 0xFFFF;

struct CharacterStyle {
    std::uint32_t fontIndex = 0;
    std::uint32_t sizeEmu = 0;
    std::uint32_t colorIndex = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    UnderlineKind underlineKind = UnderlineKind::Single;
    Script script = Script::Normal;
    LetterEffects effects{};
    std::uint32_t localeId = 0;

    bool operator==(const CharacterStyle&) const = default;
};

std::uint32_t underlineNumber(UnderlineKind kind)
{
    switch (kind) {
    case UnderlineKind::Single:
        return singleUnderline;
    case UnderlineKind::Double:
        return doubleUnderline;
    case UnderlineKind::Thick:
        return thickUnderline;
    }
    return singleUnderline;
}

struct StyledEnd {
    std::uint32_t endByte = 0; // in the TEXT chunk, exclusive
    CharacterStyle character;
    Alignment alignment = Alignment::Left;
    const Paragraph* paragraph = nullptr; // for a paragraph's end
    std::uint32_t bulletFontIndex = 0;    // for a bulleted paragraph's end
    std::uint32_t styleIndex = 0;         // for a paragraph's end; 0: the default style
};

// A token of a story: where its text starts in the story, how long it is,
// its kind and, for a link, the address.
struct Token {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t kind = 0;
    std::u16string address;
};

struct NamedChunk {
    std::string name;
    std::uint16_t id = 0;
    std::vector<std::uint8_t> bytes;
};

std::uint32_t alignmentNumber(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left:
        return leftAlignment;
    case Alignment::Right:
        return rightAlignment;
    case Alignment::Center:
        return centerAlignment;
    case Alignment::Justify:
        return justifiedAlignment;
    }
    return leftAlignment;
}

// The head of a counted table at the start of its chunk: zeros up to the
// count (after whatever the chunk wrote before it), the count, and zeros up
// to the entries or their header.
void writeTableHead(ByteWriter& out, const CountedTableLayout& layout, std::uint32_t count)
{
    out.writeZeros(layout.countPosition - out.size());
    if (layout.countSize == 2)
        out.writeU16(static_cast<std::uint16_t>(count));
    else
        out.writeU32(count);
    out.writeZeros(layout.entriesPosition - out.size());
}

template <typename T> std::uint32_t indexOf(std::vector<T>& list, const T& value)
{
    auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        return static_cast<std::uint32_t>(found - list.begin());
    list.push_back(value);
    return static_cast<std::uint32_t>(list.size() - 1);
}

void writeCharacterStyle(ByteWriter& out, const CharacterStyle& style)
{
    RecordWriter records(out);
    std::size_t length = out.beginLength();
    if (style.bold) {
        records.writeU16Record(characterBold, 1);
        records.writeU16Record(characterBoldAgain, 1);
    }
    if (style.italic) {
        records.writeU16Record(characterItalic, 1);
        records.writeU16Record(characterItalicAgain, 1);
    }
    if (style.underline)
        records.writeU32Record(characterUnderline, underlineNumber(style.underlineKind));
    if (style.script != Script::Normal)
        records.writeU32Record(characterScript, style.script == Script::Superscript ? superscript : subscript);
    const std::pair<bool, unsigned char> flags[] = {{style.effects.outline, characterOutline},
                                                    {style.effects.shadow, characterShadow},
                                                    {style.effects.emboss, characterEmboss},
                                                    {style.effects.engrave, characterEngrave}};
    for (const auto& [on, record] : flags)
        if (on)
            records.writeU16Record(record, 1);
    records.writeU32Record(characterSize, style.sizeEmu);
    records.writeU32Record(characterSizeAgain, style.sizeEmu);
    records.writeU32Record(characterColorIndex, style.colorIndex);
    if (style.localeId != 0)
        records.writeU32Record(characterLocale, style.localeId);
    std::size_t font = records.beginContainer(characterFont);
    std::size_t entry = records.beginContainer(fontContainerEntry);
    records.writeU32Record(fontContainerIndex, style.fontIndex);
    records.endContainer(entry);
    records.endContainer(font);
    out.endLength(length);
}

void writeSpacing(RecordWriter& records, const ParagraphSpacing& spacing)
{
    if (spacing.lines)
        records.writeU32Record(pubformat::paragraphLineSpacing, pubformat::lineSpacingValue(*spacing.lines));
    if (spacing.beforePoints)
        records.writeU32Record(pubformat::paragraphSpaceBefore, static_cast<std::uint32_t>(pointsToEmu(*spacing.beforePoints)));
    if (spacing.afterPoints)
        records.writeU32Record(pubformat::paragraphSpaceAfter, static_cast<std::uint32_t>(pointsToEmu(*spacing.afterPoints)));
}

void writeParagraphStyle(ByteWriter& out, const Paragraph& paragraph, std::uint32_t bulletFontIndex, std::uint32_t styleIndex)
{
    RecordWriter records(out);
    std::size_t length = out.beginLength();
    records.writeU32Record(paragraphAlignment, alignmentNumber(paragraph.alignment));
    if (styleIndex != 0)
        records.writeU32Record(pubformat::paragraphStyleIndex, styleIndex);
    writeSpacing(records, paragraph.spacing);
    if (paragraph.firstLineIndentPoints != 0)
        records.writeU32Record(pubformat::paragraphFirstLineIndent,
                               static_cast<std::uint32_t>(pointsToEmu(paragraph.firstLineIndentPoints)));
    if (paragraph.leftIndentPoints != 0)
        records.writeU32Record(pubformat::paragraphLeftIndent, static_cast<std::uint32_t>(pointsToEmu(paragraph.leftIndentPoints)));
    if (paragraph.list) {
        const std::size_t list = records.beginContainer(pubformat::paragraphList);
        records.writeU32Record(pubformat::listNumbering, paragraph.list->numbering);
        if (paragraph.list->numbering == pubformat::listBullet)
            records.writeU32Record(pubformat::listBulletCharacter, paragraph.list->bullet);
        records.endContainer(list);
        if (paragraph.list->numbering == pubformat::listBullet)
            records.writeU16Record(pubformat::paragraphBulletFont, static_cast<std::uint16_t>(bulletFontIndex));
        if (paragraph.list->sizePoints)
            records.writeU32Record(pubformat::paragraphBulletSize, static_cast<std::uint32_t>(pointsToEmu(*paragraph.list->sizePoints)));
    }
    out.endLength(length);
}

// A style table: entry count, six spare bytes, the end offsets, the record
// offsets (from the chunk's start), then the records.
template <typename WriteRecord>
std::vector<std::uint8_t> makeStyleTable(const std::vector<StyledEnd>& ends, std::size_t first, std::size_t count, std::uint32_t textOffset,
                                         WriteRecord writeRecord)
{
    ByteWriter out;
    writeTableHead(out, propertyRunsTable, static_cast<std::uint32_t>(count));
    for (std::size_t index = first; index < first + count; ++index)
        out.writeU32(textOffset + ends[index].endByte);
    std::size_t offsets = out.size();
    out.writeZeros(2 * count);
    for (std::size_t index = 0; index < count; ++index) {
        out.writeU16At(offsets + 2 * index, static_cast<std::uint16_t>(out.size()));
        writeRecord(out, ends[first + index]);
    }
    return out.take();
}

class QuillWriter {
public:
    QuillWriter(const Layout& layout, bool longText) : m_layout(layout), m_longText(longText) { }

    Result<std::vector<std::uint8_t>> write()
    {
        for (const std::size_t story : storyStreamOrder(m_layout))
            addStory(story);
        return assemble();
    }

private:
    void addStory(std::size_t storyIndex)
    {
        const Story& story = m_layout.stories[storyIndex];
        const std::size_t storyStart = m_text.size();
        m_storyStart = storyStart;
        // Chunks of one story are told apart by its place in the stream.
        m_storyPosition = m_storyIds.size();
        m_storyIds.push_back(storyId(storyIndex));
        std::vector<std::uint32_t> cellEnds;
        std::size_t paragraphInCell = 0;
        for (const Paragraph& paragraph : story.paragraphs) {
            addParagraph(paragraph);
            if (!story.isTable())
                continue;
            if (++paragraphInCell == story.cellParagraphCounts[cellEnds.size()]) {
                paragraphInCell = 0;
                // Where the cell's text ends, not counting its last paragraph mark.
                cellEnds.push_back(static_cast<std::uint32_t>(m_text.size() - storyStart - 1));
            }
        }
        m_storyLengths.push_back(static_cast<std::uint32_t>(m_text.size() - storyStart));
        if (story.isTable()) {
            // The reader counts one more than the offsets for all cells but the
            // last, whose end it takes as written.
            cellEnds.back() = m_storyLengths.back() + 1;
            m_tableCellEnds.emplace_back(static_cast<std::uint16_t>(m_storyPosition), cellEnds);
        }
    }

    void addParagraph(const Paragraph& paragraph)
    {
        std::vector<const Run*> runs;
        for (const Run& run : paragraph.runs)
            if (!run.text.empty())
                runs.push_back(&run);
        const Run defaultRun;
        const Run& lastRun = paragraph.runs.empty() ? defaultRun : paragraph.runs.back();
        for (const Run* run : runs) {
            const std::uint32_t runStart = positionInStory();
            // Publisher keeps a page number as the '#' it shows where it knows
            // none, marked as the field by a token of the story.
            for (const char16_t unit : toUtf16(run->text)) {
                if (unit == pubformat::pageNumberField) {
                    m_tokens[static_cast<std::uint16_t>(m_storyPosition)].push_back({positionInStory(), 1, pageNumberToken, {}});
                    m_text += u'#';
                } else {
                    m_text += unit;
                }
            }
            if (!run->link.empty())
                m_tokens[static_cast<std::uint16_t>(m_storyPosition)].push_back(
                    {runStart, positionInStory() - runStart, hyperlinkToken, toUtf16(run->link)});
            if (run == runs.back())
                m_text += u'\r';
            m_runEnds.push_back(StyledEnd{textBytes(), characterStyleOf(*run), paragraph.alignment, nullptr});
        }
        if (runs.empty()) {
            m_text += u'\r';
            m_runEnds.push_back(StyledEnd{textBytes(), characterStyleOf(lastRun), paragraph.alignment, nullptr});
        }
        m_paragraphEnds.push_back(StyledEnd{textBytes(),
                                            {},
                                            paragraph.alignment,
                                            &paragraph,
                                            paragraph.list ? indexOf(m_fonts, paragraph.list->font) : 0,
                                            paragraph.heading > 0 ? 1 + indexOf(m_headings, paragraph.heading) : 0});
    }

    std::uint32_t textBytes() const { return static_cast<std::uint32_t>(2 * m_text.size()); }
    std::uint32_t positionInStory() const { return static_cast<std::uint32_t>(m_text.size() - m_storyStart); }

    CharacterStyle characterStyleOf(const Run& run)
    {
        CharacterStyle style;
        style.fontIndex = indexOf(m_fonts, run.font);
        style.colorIndex = indexOf(m_colors, run.color);
        style.sizeEmu = static_cast<std::uint32_t>(pointsToEmu(run.sizePoints));
        style.bold = run.bold;
        style.italic = run.italic;
        style.underline = run.underline;
        style.underlineKind = run.underlineKind;
        style.script = run.script;
        style.effects = run.effects;
        style.localeId = run.localeId;
        return style;
    }

    Result<std::vector<std::uint8_t>> assemble()
    {
        std::vector<NamedChunk> chunks;
        chunks.push_back({textChunkName, 0, textChunk()});
        const ParagraphSpacing& spacing = m_layout.defaultSpacing;
        const bool styles = spacing.lines || spacing.beforePoints || spacing.afterPoints || !m_headings.empty();
        chunks.push_back({styleSheetChunkName, 0, styles ? styleKindsChunk() : emptyStyleSheetChunk()});
        chunks.push_back({styleSheetChunkName, 1, styles ? styleSheetChunk(spacing) : emptyStyleSheetChunk()});
        const std::size_t paragraphTables = tableCount(m_paragraphEnds.size());
        const std::size_t characterTables = tableCount(m_runEnds.size());
        const std::size_t firstStyleTable = chunks.size();
        chunks.resize(chunks.size() + paragraphTables + characterTables); // filled in below
        chunks.push_back({storyIdsChunkName, 0, storyIdChunk()});
        chunks.push_back({storyLengthsChunkName, 0, storyLengthChunk()});
        chunks.push_back({fontsChunkName, 0, fontChunk()});
        chunks.push_back({textColorsChunkName, 0, colorChunk()});
        for (const auto& [storyIndex, ends] : m_tableCellEnds)
            chunks.push_back({tableCellEndsChunkName, storyIndex, cellEndChunk(ends)});
        for (const auto& [storyIndex, tokens] : m_tokens)
            chunks.push_back({storyTokensChunkName, storyIndex, tokenChunk(tokens)});
        chunks.push_back({storyFramesChunkName, 0, storyFramesChunk()});

        // TEXT comes first after the index, so its offset is known now, and
        // the style tables can give their ends as offsets in the stream.
        const auto textOffset
            = static_cast<std::uint32_t>(quillIndexOffset + quillIndexBlockHeaderSize + quillIndexEntrySize * chunks.size());
        if (!m_longText && textOffset + textBytes() > largestStyleEnd)
            return Error::invalidArgument("The document has too much text: " + std::to_string(m_text.size()) + " characters, where at most "
                                          + std::to_string((largestStyleEnd - textOffset) / 2) + " keep their styles when read back.");
        for (std::size_t table = 0; table < paragraphTables; ++table) {
            const std::size_t first = table * entriesPerStyleTable;
            chunks[firstStyleTable + table]
                = {paragraphRunsChunkName, static_cast<std::uint16_t>(table),
                   makeStyleTable(m_paragraphEnds, first, std::min(entriesPerStyleTable, m_paragraphEnds.size() - first), textOffset,
                                  [](ByteWriter& out, const StyledEnd& end) {
                                      writeParagraphStyle(out, *end.paragraph, end.bulletFontIndex, end.styleIndex);
                                  })};
        }
        for (std::size_t table = 0; table < characterTables; ++table) {
            const std::size_t first = table * entriesPerStyleTable;
            chunks[firstStyleTable + paragraphTables + table]
                = {characterRunsChunkName, static_cast<std::uint16_t>(table),
                   makeStyleTable(m_runEnds, first, std::min(entriesPerStyleTable, m_runEnds.size() - first), textOffset,
                                  [](ByteWriter& out, const StyledEnd& end) { writeCharacterStyle(out, end.character); })};
        }
        return writeStream(chunks);
    }

    static std::size_t tableCount(std::size_t entries)
    {
        return std::max<std::size_t>(1, (entries + entriesPerStyleTable - 1) / entriesPerStyleTable);
    }

    static std::vector<std::uint8_t> writeStream(const std::vector<NamedChunk>& chunks)
    {
        ByteWriter out;
        out.writeZeros(quillIndexOffset);
        out.writeU16(0);
        out.writeU16(static_cast<std::uint16_t>(chunks.size()));
        out.writeU32(quillNoNextBlock);
        std::size_t offset = out.size() + quillIndexEntrySize * chunks.size();
        for (const NamedChunk& chunk : chunks) {
            out.writeU16(quillEntryMark);
            writeName(out, chunk.name);
            out.writeU16(chunk.id);
            out.writeU32(quillEntrySpare);
            writeName(out, chunk.name);
            out.writeU32(static_cast<std::uint32_t>(offset));
            out.writeU32(static_cast<std::uint32_t>(chunk.bytes.size()));
            offset += chunk.bytes.size();
        }
        for (const NamedChunk& chunk : chunks)
            out.writeBytes(chunk.bytes);
        return out.take();
    }

    static void writeName(ByteWriter& out, const std::string& name)
    {
        for (char letter : name)
            out.writeU8(static_cast<std::uint8_t>(letter));
    }

    // One entry per text box: its hyphenation and zone, and one frame of its
    // size; in the order of the entries' ids.
    std::vector<std::uint8_t> storyFramesChunk() const
    {
        const std::vector<const PlacedShape*> boxes = textBoxShapes(m_layout);
        ByteWriter out;
        out.writeU32(static_cast<std::uint32_t>(boxes.size())); // the largest id
        writeTableHead(out, storyFramesTable, static_cast<std::uint32_t>(boxes.size()));
        std::vector<std::size_t> byId(boxes.size());
        for (std::size_t ordinal = 0; ordinal < boxes.size(); ++ordinal)
            byId[storyFramesId(ordinal, boxes.size()) - 1] = ordinal;
        for (std::size_t index = 0; index < boxes.size(); ++index)
            out.writeU32(static_cast<std::uint32_t>(index + 1));
        RecordWriter records(out);
        for (const std::size_t ordinal : byId) {
            const TextBox& box = std::get<TextBox>(*boxes[ordinal]->element);
            std::size_t header = out.beginLength();
            records.writeEmptyRecord(storyHyphenation, box.hyphenate ? flagOn : flagOff);
            records.writeU32Record(storyHyphenationZone, static_cast<std::uint32_t>(inchesToEmu(box.hyphenationZoneInches)),
                                   QuillU32Record);
            out.endLength(header);
            const std::vector<const PlacedShape*> chain = chainOf(m_layout, *boxes[ordinal]);
            out.writeU32(static_cast<std::uint32_t>(chain.size()));
            for (const PlacedShape* shape : chain) {
                const Box& frameBox = std::get<TextBox>(*shape->element).box;
                std::size_t frame = out.beginLength();
                records.writeU32Record(frameWidth, static_cast<std::uint32_t>(inchesToEmu(frameBox.width)), QuillU32Record);
                records.writeU32Record(frameHeight, static_cast<std::uint32_t>(inchesToEmu(frameBox.height)), QuillU32Record);
                out.endLength(frame);
            }
        }
        return out.take();
    }

    std::vector<std::uint8_t> textChunk() const
    {
        ByteWriter out;
        for (char16_t unit : m_text)
            out.writeU16(unit);
        return out.take();
    }

    static std::vector<std::uint8_t> emptyStyleSheetChunk()
    {
        ByteWriter out;
        writeTableHead(out, styleSheetTable, 0);
        return out.take();
    }

    // The styles: the default one, its paragraph element with the spacing,
    // then one per heading; each an empty character element and a
    // paragraph element.
    std::vector<std::uint8_t> styleSheetChunk(const ParagraphSpacing& spacing) const
    {
        const std::size_t elements = 2 * (1 + m_headings.size());
        ByteWriter out;
        writeTableHead(out, styleSheetTable, static_cast<std::uint32_t>(elements));
        const std::size_t offsets = out.size();
        out.writeZeros(4 * elements);
        for (std::size_t element = 0; element < elements; ++element) {
            out.writeU32At(offsets + 4 * element, static_cast<std::uint32_t>(out.size() - styleSheetTable.entriesPosition));
            out.writeZeros(styleElementSpare);
            RecordWriter records(out);
            const std::size_t length = out.beginLength();
            if (element == 1)
                writeSpacing(records, spacing);
            out.endLength(length);
        }
        return out.take();
    }

    // Each style's kind, in the order of the styles: the default one is
    // normal text, the others Word's headings.
    std::vector<std::uint8_t> styleKindsChunk() const
    {
        std::vector<std::int32_t> kinds{styleKindOfBuiltInStyle(normalTextStyle)};
        for (const int heading : m_headings)
            kinds.push_back(styleKindOfHeading(heading));
        ByteWriter out;
        writeTableHead(out, styleSheetTable, static_cast<std::uint32_t>(kinds.size()));
        const std::size_t offsets = out.size();
        out.writeZeros(4 * kinds.size());
        for (std::size_t index = 0; index < kinds.size(); ++index) {
            out.writeU32At(offsets + 4 * index, static_cast<std::uint32_t>(out.size() - styleSheetTable.entriesPosition));
            out.writeZeros(styleKindSpare);
            out.writeI32(kinds[index]);
        }
        return out.take();
    }

    std::vector<std::uint8_t> storyIdChunk() const
    {
        ByteWriter out;
        writeTableHead(out, storyIdsTable, static_cast<std::uint32_t>(m_storyIds.size()));
        for (const std::uint32_t id : m_storyIds)
            out.writeU32(id);
        return out.take();
    }

    // A story's tokens as Publisher lays them out: the stretches run from
    // the first token's start, each from its token's start to the next's,
    // the last to its token's end; a record per token, then per token the
    // index of its link's address (or none) in the links table that ends
    // the chunk. The table lists each address once, in alphabetical order:
    // an order of its own, as Publisher's is, so only the indices tie a
    // link to its address.
    static std::vector<std::uint8_t> tokenChunk(std::vector<Token> tokens)
    {
        std::stable_sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) { return a.start < b.start; });
        std::vector<std::u16string> addresses;
        for (const Token& token : tokens)
            if (token.kind == hyperlinkToken)
                addresses.push_back(token.address);
        std::sort(addresses.begin(), addresses.end());
        addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());

        ByteWriter out;
        writeTableHead(out, storyTokensTable, static_cast<std::uint32_t>(tokens.size()));
        const std::size_t header = out.beginLength();
        out.writeU32(tokenHeaderMark);
        out.writeU32(tokens.front().start);
        out.endLength(header);
        for (std::size_t index = 1; index < tokens.size(); ++index)
            out.writeU32(tokens[index].start);
        out.writeU32(tokens.back().start + tokens.back().length);
        RecordWriter records(out);
        const auto writeRecord = [&](std::initializer_list<std::pair<unsigned char, std::uint32_t>> fields) {
            const std::size_t length = out.beginLength();
            for (const auto& [id, value] : fields)
                records.writeU32Record(id, value, QuillU32Record);
            out.endLength(length);
        };
        for (const Token& token : tokens)
            writeRecord({{tokenFlags, 0}, {tokenTextLength, token.length}, {tokenKind, token.kind}});
        for (const Token& token : tokens) {
            const auto address = std::find(addresses.begin(), addresses.end(), token.address);
            writeRecord({{linkAddressIndex,
                          token.kind == hyperlinkToken ? static_cast<std::uint32_t>(address - addresses.begin()) : noLinkAddress}});
        }
        if (!addresses.empty())
            writeLinksTable(out, addresses);
        return out.take();
    }

    // The links table: its length (less linkTableExtra), the count, spare
    // bytes, each address's offset from the first offset's position, then
    // the addresses, each a length in characters and its UTF-16 text.
    static void writeLinksTable(ByteWriter& out, const std::vector<std::u16string>& addresses)
    {
        const std::size_t start = out.size();
        out.writeU32(0);
        out.writeU32(static_cast<std::uint32_t>(addresses.size()));
        out.writeZeros(linkTableSpare);
        const std::size_t offsets = out.size();
        out.writeZeros(4 * addresses.size());
        for (std::size_t index = 0; index < addresses.size(); ++index) {
            out.writeU32At(offsets + 4 * index, static_cast<std::uint32_t>(out.size() - offsets));
            out.writeU16(static_cast<std::uint16_t>(addresses[index].size()));
            for (const char16_t unit : addresses[index])
                out.writeU16(unit);
        }
        out.writeU32At(start, static_cast<std::uint32_t>(out.size() - start - linkTableExtra));
    }

    std::vector<std::uint8_t> storyLengthChunk() const
    {
        ByteWriter out;
        writeTableHead(out, storyLengthsTable, static_cast<std::uint32_t>(m_storyLengths.size()));
        out.endLength(out.beginLength()); // a header of its length alone
        for (std::uint32_t length : m_storyLengths)
            out.writeU32(length);
        return out.take();
    }

    std::vector<std::uint8_t> fontChunk() const
    {
        ByteWriter out;
        writeTableHead(out, fontsTable, static_cast<std::uint32_t>(m_fonts.size()));
        out.writeZeros(fontsTable.entrySize * m_fonts.size()); // spares
        for (const std::string& font : m_fonts) {
            std::u16string name = toUtf16(font);
            out.writeU16(static_cast<std::uint16_t>(name.size()));
            for (char16_t unit : name)
                out.writeU16(unit);
            out.writeU32(0);
        }
        return out.take();
    }

    std::vector<std::uint8_t> colorChunk() const
    {
        ByteWriter out;
        RecordWriter records(out);
        writeTableHead(out, textColorsTable, static_cast<std::uint32_t>(m_colors.size()));
        for (const Color& color : m_colors) {
            std::size_t entry = out.beginLength();
            records.writeU32Record(textColorValue, encodeColor(color));
            out.endLength(entry);
        }
        return out.take();
    }

    static std::vector<std::uint8_t> cellEndChunk(const std::vector<std::uint32_t>& ends)
    {
        ByteWriter out;
        writeTableHead(out, tableCellEndsTable, static_cast<std::uint32_t>(ends.size() - 1));
        for (std::uint32_t end : ends)
            out.writeU32(end);
        return out.take();
    }

    const Layout& m_layout;
    const bool m_longText;
    std::u16string m_text;
    std::size_t m_storyStart = 0;
    std::size_t m_storyPosition = 0;
    std::vector<std::uint32_t> m_storyIds;
    std::map<std::uint16_t, std::vector<Token>> m_tokens; // by story
    std::vector<int> m_headings;                          // the heading of each style after the default one
    std::vector<StyledEnd> m_runEnds;
    std::vector<StyledEnd> m_paragraphEnds;
    std::vector<std::uint32_t> m_storyLengths;
    std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> m_tableCellEnds;
    std::vector<std::string> m_fonts;
    std::vector<Color> m_colors;
};

} // namespace

Result<std::vector<std::uint8_t>> makeQuillStream(const Layout& layout, bool longText)
{
    return QuillWriter(layout, longText).write();
}

} // namespace zentrope::mkpub
