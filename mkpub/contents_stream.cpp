// Writing the Contents stream, whose layout pubformat/contents.h describes.
#include "mkpub/contents_stream.h"

#include "mkpub/byte_writer.h"
#include "mkpub/record_writer.h"
#include "mkpub/text_encoding.h"
#include "mkpub/units.h"
#include "pubformat/contents.h"

#include <iterator>
#include <map>
#include <optional>

namespace zentrope::mkpub {

namespace {

using namespace pubformat;

// The rectangle an element takes on its page; lines and polygons count for none.
std::optional<Box> boxOf(const Element& element)
{
    if (const auto* textBox = std::get_if<TextBox>(&element))
        return textBox->box;
    if (const auto* shape = std::get_if<Shape>(&element))
        return shape->box;
    if (const auto* table = std::get_if<Table>(&element))
        return table->box;
    if (const auto* picture = std::get_if<Picture>(&element))
        return picture->box;
    if (const auto* wordArt = std::get_if<WordArt>(&element))
        return wordArt->box;
    return std::nullopt;
}

// The comparisons are strict, so boxes that only touch do not overlap. For example, a box at left
// 0 and width 1 against one at left 1 gives 1 < 1, which is false.
bool overlap(const Box& a, const Box& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The chunk type and byte offset of one chunk, recorded by beginChunk and listed in the trailer's
// directory under the chunk's sequence number.
struct ChunkReference {
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
};

// Builds the whole stream in m_out through a single call to write. Every chunk registers itself in
// m_chunks, so the trailer, written last, can point to each of them.
class ContentsWriter {
public:
    ContentsWriter(const Document& document, const Layout& layout) : m_document(document), m_layout(layout) { }

    // Chunks appear in the stream in this order, but readers find them through the directory by
    // sequence number. The trailer must come last because it needs every chunk's offset and
    // records its own position in the header.
    std::vector<std::uint8_t> write()
    {
        writeHeader();
        writeDocumentChunk();
        for (std::size_t page = 0; page < m_layout.pageSequenceNumbers.size(); ++page)
            writePageChunk(page);
        for (const auto& shape : m_layout.shapes)
            writeShapeChunks(shape);
        writePrintSetupChunk();
        writeStoriesChunk();
        writeFontsChunk();
        writeTrailer();
        return m_out.take();
    }

private:
    // The stream begins with the mark, then zeros up to the trailer-offset slot. That slot holds a
    // zero placeholder, which writeTrailer patches. Zeros then follow up to the first chunk.
    void writeHeader()
    {
        m_out.writeBytes(std::vector<std::uint8_t>(std::begin(contentsMark), std::end(contentsMark)));
        m_out.writeZeros(trailerOffsetPosition - m_out.size());
        m_trailerOffsetPosition = m_out.size();
        m_out.writeU32(0);
        m_out.writeZeros(firstChunkPosition - m_out.size());
    }

    // Records the chunk's type and current offset under its sequence number, so a second chunk
    // with the same number would replace the first in the directory. Returns the length mark that
    // the matching endLength closes.
    std::size_t beginChunk(std::uint32_t sequenceNumber, std::uint32_t type)
    {
        m_chunks[sequenceNumber] = ChunkReference{type, static_cast<std::uint32_t>(m_out.size())};
        return m_out.beginLength();
    }

    void writeDocumentChunk()
    {
        std::size_t chunk = beginChunk(m_layout.documentSequenceNumber, DocumentChunk);
        std::size_t size = m_records.beginContainer(id::documentSize);
        m_records.writeU32Record(id::documentWidth, inchesToEmu(m_document.widthInches));
        m_records.writeU32Record(id::documentHeight, inchesToEmu(m_document.heightInches));
        m_records.endContainer(size);
        std::size_t pages = m_records.beginContainer(id::documentPageList);
        for (std::uint32_t page : m_layout.pageList)
            m_records.writeU32Record(id::pageListEntry, page);
        m_records.endContainer(pages);
        m_out.endLength(chunk);
    }

    // Lists the shapes whose pageIndex equals this page, in layout order, then the background
    // shape if the page has one.
    void writePageChunk(std::size_t page)
    {
        std::size_t chunk = beginChunk(m_layout.pageSequenceNumbers[page], PageChunk);
        std::size_t shapes = m_records.beginContainer(id::pageShapes);
        for (const auto& shape : m_layout.shapes)
            if (shape.pageIndex == page)
                m_records.writeShapeReference(id::pageShapeEntry, shape.sequenceNumber);
        m_records.endContainer(shapes);
        if (const auto background = m_layout.pageBackgroundSequenceNumbers[page])
            m_records.writeShapeReference(id::pageBackgroundShape, *background);
        m_out.endLength(chunk);
    }

    // Writes nothing unless both the document's print sheet and the layout's sequence number are
    // present.
    void writePrintSetupChunk()
    {
        if (!m_document.printSheet || !m_layout.printSetupSequenceNumber)
            return;
        std::size_t chunk = beginChunk(*m_layout.printSetupSequenceNumber, PrintSetupChunk);
        m_records.writeU32Record(id::sheetWidth, inchesToEmu(m_document.printSheet->widthInches));
        m_records.writeU32Record(id::sheetHeight, inchesToEmu(m_document.printSheet->heightInches));
        m_out.endLength(chunk);
    }

    // Each text box's story, with the id of its entry in the story-frame chunk.
    void writeStoriesChunk()
    {
        if (!m_layout.storiesSequenceNumber)
            return;
        // An entry's ordinal within this list is what storyFramesId receives, along with the
        // list's length.
        const std::vector<const PlacedShape*> boxes = textBoxShapes(m_layout);
        std::size_t chunk = beginChunk(*m_layout.storiesSequenceNumber, StoriesChunk);
        std::size_t list = m_records.beginContainer(id::storyList, ListContainer);
        for (std::size_t ordinal = 0; ordinal < boxes.size(); ++ordinal) {
            std::size_t entry = m_records.beginContainer(id::storyListEntry);
            // Relies on every listed shape having a story index.
            m_records.writeU32Record(id::storyEntryId, storyId(*boxes[ordinal]->storyIndex));
            m_records.writeU32Record(id::storyEntryFramesId, storyFramesId(ordinal, boxes.size()));
            m_records.endContainer(entry);
        }
        m_records.endContainer(list);
        m_out.endLength(chunk);
    }

    // Each entry holds the font's name as NUL-terminated UTF-16 in a string container, followed by
    // its EOT bytes copied as they are.
    void writeFontsChunk()
    {
        if (!m_layout.fontsSequenceNumber)
            return;
        std::size_t chunk = beginChunk(*m_layout.fontsSequenceNumber, FontChunk);
        std::size_t list = m_records.beginContainer(id::fontList, ListContainer);
        for (const EmbeddedFont& font : m_document.embeddedFonts) {
            std::size_t entry = m_records.beginContainer(id::fontListEntry);
            std::size_t name = m_records.beginContainer(id::fontName, StringContainer);
            m_out.writeBytes(nulTerminatedUtf16(toUtf16(font.name)));
            m_records.endContainer(name);
            std::size_t file = m_records.beginContainer(id::fontFile);
            m_out.writeBytes(font.eot);
            m_records.endContainer(file);
            m_records.endContainer(entry);
        }
        m_records.endContainer(list);
        m_out.endLength(chunk);
    }

    // Only text boxes, pictures with text flowing around them, and tables get chunks here. Other
    // shapes, and placed shapes without an element, get an empty directory entry unless some other
    // chunk uses their number.
    void writeShapeChunks(const PlacedShape& shape)
    {
        if (!shape.element)
            return;
        if (const auto* textBox = std::get_if<TextBox>(shape.element)) {
            std::size_t chunk = beginChunk(shape.sequenceNumber, ShapeChunk);
            m_records.writeU32Record(id::shapeWidth, inchesToEmu(textBox->box.width));
            m_records.writeU32Record(id::shapeHeight, inchesToEmu(textBox->box.height));
            m_records.writeU32Record(id::shapeStory, storyId(*shape.storyIndex));
            // A chain index of 0 writes no record.
            if (shape.chainIndex > 0)
                m_records.writeU32Record(id::shapeChainIndex, shape.chainIndex);
            writeShapesLaidOver(shape, textBox->box);
            m_out.endLength(chunk);
            // The text box's chunk is ended before this call, because the inline objects' chunks
            // follow it rather than nest inside it.
            writeInlineObjects(shape, *textBox);
        } else if (const auto* picture = std::get_if<Picture>(shape.element); picture && picture->textFlowsAround) {
            std::size_t chunk = beginChunk(shape.sequenceNumber, ShapeChunk);
            m_records.writeU32Record(id::shapeWrapStyle, id::squareWrap);
            m_out.endLength(chunk);
        } else if (const auto* table = std::get_if<Table>(shape.element)) {
            writeTableChunk(shape, *table);
            writeCellsChunk(shape, *table);
        }
    }

    // The objects' shapes stand on no page; the chunk ties each to the story
    // it stands in, and an object's shape names its own story.
    void writeInlineObjects(const PlacedShape& shape, const TextBox& textBox)
    {
        if (!shape.inlineObjectsSequenceNumber)
            return;
        // Writes one shape chunk per object, then a single chunk that lists them all with 1-based
        // ids. Objects without a story of their own get no story record.
        for (std::size_t object = 0; object < textBox.inlineObjects.size(); ++object) {
            std::size_t chunk = beginChunk(shape.inlineObjectSequenceNumbers[object], ShapeChunk);
            m_records.writeU32Record(id::shapeWidth, inchesToEmu(textBox.inlineObjects[object].widthInches));
            m_records.writeU32Record(id::shapeHeight, inchesToEmu(textBox.inlineObjects[object].heightInches));
            if (const auto story = shape.inlineObjectStoryIndexes[object])
                m_records.writeU32Record(id::shapeStory, storyId(*story));
            m_out.endLength(chunk);
        }
        std::size_t chunk = beginChunk(*shape.inlineObjectsSequenceNumber, InlineObjectChunk);
        m_records.writeU32Record(id::inlineObjectCount, static_cast<std::uint32_t>(textBox.inlineObjects.size()));
        std::size_t list = m_records.beginContainer(id::inlineObjectList);
        for (std::size_t object = 0; object < textBox.inlineObjects.size(); ++object) {
            std::size_t entry = m_records.beginContainer(id::inlineObjectEntry);
            m_records.writeU32Record(id::inlineObjectId, static_cast<std::uint32_t>(object + 1));
            m_records.writeU32Record(id::inlineObjectStory, storyId(*shape.storyIndex));
            m_records.writeU32Record(id::inlineObjectShape, shape.inlineObjectSequenceNumbers[object]);
            m_records.endContainer(entry);
        }
        m_records.endContainer(list);
        m_out.endLength(chunk);
    }

    // The shapes drawn after the text box on its page that overlap it, as
    // Publisher lists them in the box's chunk.
    void writeShapesLaidOver(const PlacedShape& textBox, const Box& box)
    {
        // Only shapes that come after the text box in layout order can be listed, which is what
        // the flag tracks. Shapes on other pages, shapes without an element, and lines and
        // polygons (which have no box) are skipped.
        std::vector<std::uint32_t> over;
        bool after = false;
        for (const PlacedShape& shape : m_layout.shapes) {
            if (&shape == &textBox) {
                after = true;
                continue;
            }
            if (!after || !shape.element || shape.pageIndex != textBox.pageIndex)
                continue;
            const std::optional<Box> bounds = boxOf(*shape.element);
            if (bounds && overlap(box, *bounds))
                over.push_back(shape.sequenceNumber);
        }
        if (over.empty())
            return;
        std::size_t list = m_records.beginContainer(id::shapeWrapAround, ListContainer);
        for (std::uint32_t number : over)
            m_records.writeListEntry(id::wrapAroundEntry, number);
        m_records.endContainer(list);
    }

    // Takes the column count from the first row, so the table must have at least one row. It also
    // needs a cells sequence number and a story index.
    void writeTableChunk(const PlacedShape& shape, const Table& table)
    {
        const auto rowCount = static_cast<std::uint32_t>(table.rows.size());
        const auto columnCount = static_cast<std::uint32_t>(table.rows.front().size());
        std::size_t chunk = beginChunk(shape.sequenceNumber, TableChunk);
        m_records.writeU32Record(id::tableRowCount, rowCount);
        m_records.writeU32Record(id::tableColumnCount, columnCount);
        m_records.writeU32Record(id::tableCells, *shape.cellsSequenceNumber);
        m_records.writeU32Record(id::shapeStory, storyId(*shape.storyIndex));
        // Column widths first, then row heights, each with its offset.
        std::size_t sizes = m_records.beginContainer(id::tableTrackSizes);
        writeTrackSizes(columnCount, table.box.width);
        writeTrackSizes(rowCount, table.box.height);
        m_records.endContainer(sizes);
        m_out.endLength(chunk);
    }

    // Splits the total evenly. Each track gets the same size, rounded to EMU once, and its offset
    // is size × index. For example, a 3-inch width over 3 columns gives three 1-inch tracks at
    // offsets 0, size and 2 × size. Because of the rounding, the last track may not end exactly at
    // the total.
    void writeTrackSizes(std::uint32_t count, double totalInches)
    {
        const std::int32_t size = inchesToEmu(totalInches / count);
        for (std::uint32_t index = 0; index < count; ++index) {
            std::size_t track = m_records.beginContainer(id::trackEntry);
            m_records.writeU32Record(id::trackOffset, static_cast<std::uint32_t>(size) * index);
            m_records.writeU32Record(id::trackSize, static_cast<std::uint32_t>(size));
            m_records.endContainer(track);
        }
    }

    // Writes rows × (the first row's column count) entries. Each cell spans only itself, and all
    // cells share the same margins when the table has any.
    void writeCellsChunk(const PlacedShape& shape, const Table& table)
    {
        std::size_t chunk = beginChunk(*shape.cellsSequenceNumber, CellsChunk);
        const std::uint32_t columnCount = static_cast<std::uint32_t>(table.rows.front().size());
        m_records.writeU32Record(id::cellCount, static_cast<std::uint32_t>(table.rows.size()) * columnCount);
        std::size_t cells = m_records.beginContainer(id::cellList);
        for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
            for (std::uint32_t column = 0; column < columnCount; ++column) {
                std::size_t cell = m_records.beginContainer(id::cellEntry);
                m_records.writeU32Record(id::cellFirstRow, row);
                m_records.writeU32Record(id::cellLastRow, row);
                m_records.writeU32Record(id::cellFirstColumn, column);
                m_records.writeU32Record(id::cellLastColumn, column);
                if (table.cellMargins) {
                    const CellMargins& margins = *table.cellMargins;
                    m_records.writeU32Record(id::cellMarginLeft, static_cast<std::uint32_t>(inchesToEmu(margins.left)));
                    m_records.writeU32Record(id::cellMarginRight, static_cast<std::uint32_t>(inchesToEmu(margins.right)));
                    m_records.writeU32Record(id::cellMarginTop, static_cast<std::uint32_t>(inchesToEmu(margins.top)));
                    m_records.writeU32Record(id::cellMarginBottom, static_cast<std::uint32_t>(inchesToEmu(margins.bottom)));
                }
                m_records.endContainer(cell);
            }
        }
        m_records.endContainer(cells);
        m_out.endLength(chunk);
    }

    // Patches the header slot with the trailer's offset, writes two empty placeholder records,
    // then a directory with one entry per number from 0 to sequenceNumberCount - 1. Numbers with
    // no chunk get an empty entry, so an entry's position always equals its sequence number. A
    // chunk numbered at or above the count is not listed.
    void writeTrailer()
    {
        m_out.writeU32At(m_trailerOffsetPosition, static_cast<std::uint32_t>(m_out.size()));
        std::size_t trailer = m_out.beginLength();
        m_records.writeEmptyRecord(id::trailerPlaceholder);
        m_records.writeEmptyRecord(id::trailerPlaceholder);
        std::size_t directory = m_records.beginContainer(id::trailerDirectory, Directory);
        for (std::uint32_t number = 0; number < m_layout.sequenceNumberCount; ++number) {
            auto found = m_chunks.find(number);
            if (found == m_chunks.end()) {
                m_records.writeEmptyRecord(id::directoryEntry);
                continue;
            }
            std::size_t entry = m_records.beginContainer(id::directoryEntry);
            m_records.writeU32Record(id::entryChunkType, found->second.type);
            m_records.writeU32Record(id::entryChunkOffset, found->second.offset);
            m_records.endContainer(entry);
        }
        m_records.endContainer(directory);
        m_out.endLength(trailer);
    }

    // The document and layout are held by reference and must outlive the writer.
    const Document& m_document;
    const Layout& m_layout;
    ByteWriter m_out;
    // Writes into m_out, which is declared first and so is constructed first.
    RecordWriter m_records{m_out};
    std::size_t m_trailerOffsetPosition = 0;
    std::map<std::uint32_t, ChunkReference> m_chunks;
};

} // namespace

std::vector<std::uint8_t> makeContentsStream(const Document& document, const Layout& layout)
{
    return ContentsWriter(document, layout).write();
}

} // namespace zentrope::mkpub
