// Reading tables' cell fills and borders from the Contents and Escher streams.
#include "render/readers/table_formatting.h"

#include "render/readers/escher_shapes.h"
#include "render/readers/palette.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;
namespace tableId = pubformat::escher::table;

// ---- The table chunks of the Contents stream.

std::optional<std::vector<CellPlace>> readCells(const Bytes& bytes, std::uint32_t offset)
{
    // Each item of a cellList record becomes one CellPlace, in list order. An unreadable cellList
    // makes the whole result nothing.
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    std::vector<CellPlace> cells;
    for (const Record& record : *records) {
        if (record.id != pubformat::id::cellList)
            continue;
        const auto items = recordsOf(bytes, record);
        if (!items)
            return std::nullopt;
        // An item whose fields cannot be read is skipped and not counted, so it takes no place in
        // the cells list.
        for (const Record& item : *items) {
            const auto fields = recordsOf(bytes, item);
            if (!fields)
                continue;
            CellPlace cell;
            // The order matches the margins array, left, right, top, bottom; for example, side 2
            // is the top margin.
            constexpr unsigned char marginIds[] = {pubformat::id::cellMarginLeft, pubformat::id::cellMarginRight,
                                                   pubformat::id::cellMarginTop, pubformat::id::cellMarginBottom};
            for (const Record& field : *fields) {
                // Only numeric fields count. A cell without row or column fields stays at row 0,
                // column 0.
                if (!holdsNumber(field))
                    continue;
                if (field.id == pubformat::id::cellFirstRow)
                    cell.row = static_cast<int>(field.value);
                else if (field.id == pubformat::id::cellFirstColumn)
                    cell.column = static_cast<int>(field.value);
                for (std::size_t side = 0; side < std::size(marginIds); ++side)
                    if (field.id == marginIds[side]) {
                        // The array is created at the first margin field, so a cell giving only
                        // its left margin still holds four values, the other three 0.
                        if (!cell.margins)
                            cell.margins.emplace();
                        (*cell.margins)[side] = field.value;
                    }
            }
            cells.push_back(cell);
        }
    }
    return cells;
}

// Reads the column count, the cells chunk's sequence number and the track sizes. It then follows
// that number through the directory to a CellsChunk and reads its cells.
std::optional<TableChunk> readTable(const Bytes& bytes, const ChunkDirectory& directory, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    TableChunk table;
    std::uint32_t columns = 0;
    std::vector<std::int64_t> sizes;
    std::optional<std::uint32_t> cellsChunk;
    for (const Record& record : *records) {
        if (record.id == pubformat::id::tableColumnCount && holdsNumber(record)) {
            columns = record.value;
        } else if (record.id == pubformat::id::tableCells && holdsNumber(record)) {
            cellsChunk = record.value;
        } else if (record.id == pubformat::id::tableTrackSizes) {
            // An unreadable track list rejects the table, while a track whose own fields cannot be
            // read is passed over.
            const auto tracks = recordsOf(bytes, record);
            if (!tracks)
                return std::nullopt;
            for (const Record& track : *tracks)
                if (const auto fields = recordsOf(bytes, track))
                    for (const Record& field : *fields)
                        if (field.id == pubformat::id::trackSize && holdsNumber(field))
                            sizes.push_back(field.value);
        }
    }
    // A table needs a nonzero column count, more track sizes than columns (3 columns need at least
    // 4 sizes) and a cells reference. The sizes are only checked here, not kept.
    if (columns == 0 || sizes.size() <= columns || !cellsChunk)
        return std::nullopt;
    // The reference must name a chunk of this same directory whose type is CellsChunk.
    const auto found = directory.chunks.find(*cellsChunk);
    if (found == directory.chunks.end() || found->second.type != pubformat::CellsChunk)
        return std::nullopt;
    const auto cells = readCells(bytes, found->second.offset);
    if (!cells)
        return std::nullopt;
    table.cells = *cells;
    return table;
}

} // namespace

// Gathers formatting shapes by the table sequence number in each shape's anchor, then reads every
// TableChunk of the directory. A table that fails to read is left out without failing the call.
std::optional<DocumentTables> readDocumentTables(const Bytes& contents, const Bytes& escherStream)
{
    // Not const, since erase_if filters it in place.
    std::vector<EscherShape> shapes = readEscherShapes(escherStream);
    // Tables' formatting shapes have no client data; their anchor names the table.
    std::erase_if(shapes,
                  [](const EscherShape& shape) { return shape.hasClientData || !shape.anchor.count(tableId::tableSequenceNumber); });
    const auto directory = readDirectory(contents);
    if (!directory)
        return std::nullopt;
    std::map<std::uint32_t, TableFormatting> formattingByTable;
    for (const EscherShape& shape : shapes) {
        // Gives 0 for an anchor field the shape lacks. A missing segment kind therefore reads as a
        // cell fill, and a missing cell index as cell 0.
        const auto value = [&](std::uint16_t id) {
            const auto found = shape.anchor.find(id);
            return found == shape.anchor.end() ? 0u : found->second;
        };
        const auto property = [&](std::uint16_t id) { return shape.property(id); };
        // A shape without a fill colour is skipped whether it is a fill or a border; for borders
        // the fill colour is the bar's colour.
        const auto color = property(escher::FillColorProperty);
        if (!color)
            continue;
        // operator[] creates the table's entry on first use, so a table appears only once a
        // coloured shape names it.
        TableFormatting& formatting = formattingByTable[value(tableId::tableSequenceNumber)];
        const std::uint32_t kind = value(tableId::segmentKind);
        // Kind 0 is a cell fill; a later shape for the same cell overwrites the earlier colour.
        if (kind == 0) {
            formatting.fillsByCell[value(tableId::cellIndex)] = *color;
        } else if (kind == tableId::horizontalBorder || kind == tableId::verticalBorder) {
            // A border without a width, or with width 0, is dropped. Otherwise the EMU width
            // becomes inches, so emuPerInch gives 1.0.
            const auto width = property(escher::LineWidthProperty);
            if (!width || *width == 0)
                continue;
            formatting.borders.push_back(
                TableBorder{kind == tableId::horizontalBorder, static_cast<int>(value(tableId::startRowLine)),
                            static_cast<int>(value(tableId::startColumnLine)), static_cast<int>(value(tableId::endRowLine)),
                            static_cast<int>(value(tableId::endColumnLine)), *color, *width / pubformat::emuPerInch});
        }
    }
    // Keyed by the directory's sequence numbers, the same numbers the shapes' anchors use to name
    // their table.
    std::map<std::uint32_t, TableChunk> tables;
    for (const auto& [sequenceNumber, chunk] : directory->chunks)
        if (chunk.type == pubformat::TableChunk)
            if (auto table = readTable(contents, *directory, chunk.offset))
                tables.emplace(sequenceNumber, std::move(*table));
    // The palette is read through the same directory.
    return DocumentTables{std::move(tables), std::move(formattingByTable), readPalette(contents, *directory)};
}

} // namespace zentrope::render
