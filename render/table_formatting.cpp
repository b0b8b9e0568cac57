// Reading tables' cell fills and borders from the Contents and Escher streams
// and adding them to the calls libmspub made for each table.
#include "render/table_formatting.h"

#include "render/escher_shapes.h"
#include "render/palette.h"
#include "render/shape_keys.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;
namespace tableId = pubformat::escher::table;

// ---- The table chunks of the Contents stream.

struct CellPlace {
    // The cell's first row and column, from the cellFirstRow and cellFirstColumn fields; a cell
    // that lacks them is placed at 0.
    int row = 0;
    int column = 0;
    // Left, right, top and bottom, in EMU, when the cell gives them.
    std::optional<std::array<std::uint32_t, 4>> margins;
};

struct TableChunk {
    // The sequence number of the table's chunk in the Contents stream, which matches the table
    // sequence number in the formatting shapes' anchors.
    std::uint32_t sequenceNumber = 0;
    std::vector<std::int64_t> columnWidths; // EMU
    std::vector<std::int64_t> rowHeights;   // EMU
    std::vector<CellPlace> cells;           // in the cells list's order
};

// A cell whose fields cannot be read is skipped, but a damaged cell list fails the whole read.
std::optional<std::vector<CellPlace>> readCells(const Bytes& bytes, std::uint32_t offset)
{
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
        for (const Record& item : *items) {
            const auto fields = recordsOf(bytes, item);
            if (!fields)
                continue;
            CellPlace cell;
            // The sides are listed in the same left, right, top, bottom order as the padding names
            // in applyTo.
            constexpr unsigned char marginIds[] = {pubformat::id::cellMarginLeft, pubformat::id::cellMarginRight,
                                                   pubformat::id::cellMarginTop, pubformat::id::cellMarginBottom};
            for (const Record& field : *fields) {
                if (!holdsNumber(field))
                    continue;
                if (field.id == pubformat::id::cellFirstRow)
                    cell.row = static_cast<int>(field.value);
                else if (field.id == pubformat::id::cellFirstColumn)
                    cell.column = static_cast<int>(field.value);
                for (std::size_t side = 0; side < std::size(marginIds); ++side)
                    if (field.id == marginIds[side]) {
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

// The track-size list holds the column widths first and then the row heights: with 3 columns and 5
// sizes, the first 3 are widths and the last 2 are row heights.
std::optional<TableChunk> readTable(const Bytes& bytes, const ChunkDirectory& directory, std::uint32_t sequenceNumber, std::uint32_t offset)
{
    const auto records = chunkRecords(bytes, offset);
    if (!records)
        return std::nullopt;
    TableChunk table{sequenceNumber, {}, {}, {}};
    std::uint32_t columns = 0;
    std::vector<std::int64_t> sizes;
    std::optional<std::uint32_t> cellsChunk;
    for (const Record& record : *records) {
        if (record.id == pubformat::id::tableColumnCount && holdsNumber(record)) {
            columns = record.value;
        } else if (record.id == pubformat::id::tableCells && holdsNumber(record)) {
            cellsChunk = record.value;
        } else if (record.id == pubformat::id::tableTrackSizes) {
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
    // There must be more sizes than columns, so at least one row; without a column count or a
    // cells chunk, the table is given up on.
    if (columns == 0 || sizes.size() <= columns || !cellsChunk)
        return std::nullopt;
    table.columnWidths.assign(sizes.begin(), sizes.begin() + columns);
    table.rowHeights.assign(sizes.begin() + columns, sizes.end());
    const auto found = directory.chunks.find(*cellsChunk);
    // The cells chunk must exist and have the cells type, or nothing is read for this table.
    if (found == directory.chunks.end() || found->second.type != pubformat::CellsChunk)
        return std::nullopt;
    const auto cells = readCells(bytes, found->second.offset);
    if (!cells)
        return std::nullopt;
    table.cells = *cells;
    return table;
}

// ---- Adding what was read to the calls.

struct Border {
    // A horizontal border if true, otherwise vertical; it runs from the start row and column line
    // to the end ones.
    bool horizontal = true;
    int startRow = 0, startColumn = 0, endRow = 0, endColumn = 0;
    // The stored colour value, named with the palette only when applyTo writes the border.
    std::uint32_t color = 0;
    double widthInches = 0;
};

struct Formatting {
    // By the cell's index in the cells list, the fill colour taken from its formatting shape.
    std::map<std::uint32_t, std::uint32_t> fillsByCell;
    std::vector<Border> borders;
};

double lengthOf(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    // A missing property reads as 0, so a cell call with no row or column is matched as row 0 or
    // column 0.
    return property ? property->getDouble() : 0;
}

// start is the index of the table's StartTableObject call; the cells checked run from the next
// call up to its EndTableObject call.
void applyTo(std::vector<DrawingCall>& calls, std::size_t start, const TableChunk& table, const Formatting& formatting,
             const std::vector<std::uint32_t>& palette)
{
    std::map<std::pair<int, int>, std::string> fills;
    for (const auto& [cell, color] : formatting.fillsByCell)
        if (cell < table.cells.size())
            fills[{table.cells[cell].row, table.cells[cell].column}] = colorName(color, palette);
    std::map<std::pair<int, int>, std::array<std::uint32_t, 4>> margins;
    for (const CellPlace& cell : table.cells)
        if (cell.margins)
            margins[{cell.row, cell.column}] = *cell.margins;
    for (std::size_t index = start + 1; index < calls.size() && calls[index].kind != DrawingCallKind::EndTableObject; ++index) {
        if (calls[index].kind != DrawingCallKind::OpenTableCell)
            continue;
        librevenge::RVNGPropertyList& cell = calls[index].properties;
        // Row and column are stored as numbers and truncated to ints to match the table chunk's
        // places.
        const std::pair<int, int> place{static_cast<int>(lengthOf(cell, "librevenge:row")),
                                        static_cast<int>(lengthOf(cell, "librevenge:column"))};
        const auto fill = fills.find(place);
        if (fill != fills.end())
            cell.insert("fo:background-color", fill->second.c_str());
        const auto margin = margins.find(place);
        if (margin != margins.end()) {
            const char* const sides[] = {"fo:padding-left", "fo:padding-right", "fo:padding-top", "fo:padding-bottom"};
            for (std::size_t side = 0; side < std::size(sides); ++side)
                cell.insert(sides[side], margin->second[side] / pubformat::emuPerInch, librevenge::RVNG_INCH);
        }
    }
    librevenge::RVNGPropertyListVector bars;
    for (const Border& border : formatting.borders) {
        librevenge::RVNGPropertyList bar;
        bar.insert(borderHorizontalProperty, border.horizontal);
        bar.insert(borderStartRowProperty, border.startRow);
        bar.insert(borderStartColumnProperty, border.startColumn);
        bar.insert(borderEndRowProperty, border.endRow);
        bar.insert(borderEndColumnProperty, border.endColumn);
        bar.insert(borderColorProperty, colorName(border.color, palette).c_str());
        bar.insert(borderWidthProperty, border.widthInches);
        bars.append(bar);
    }
    // The borders property is added only when there are borders, so a table with none keeps its
    // start call unchanged.
    if (bars.count() > 0)
        calls[start].properties.insert(tableBordersProperty, bars);
}

} // namespace

// Gathers the formatting shapes by table first, then goes through every page's calls and adds
// fills, margins and borders to each table whose chunk can be read.
void addTableFormatting(const Bytes& contents, const Bytes& escherStream, SpooledDocument& document)
{
    std::vector<EscherShape> shapes = readEscherShapes(escherStream);
    // Tables' formatting shapes have no client data; their anchor names the table.
    std::erase_if(shapes,
                  [](const EscherShape& shape) { return shape.hasClientData || !shape.anchor.count(tableId::tableSequenceNumber); });
    const auto directory = readDirectory(contents);
    if (!directory)
        return;
    std::map<std::uint32_t, Formatting> formattingByTable;
    for (const EscherShape& shape : shapes) {
        // An anchor value that is missing reads as 0, so a shape without a segment kind is handled
        // as a cell fill.
        const auto value = [&](std::uint16_t id) {
            const auto found = shape.anchor.find(id);
            return found == shape.anchor.end() ? 0u : found->second;
        };
        const auto property = [&](std::uint16_t id) { return shape.property(id); };
        const auto color = property(escher::FillColorProperty);
        // Fills and borders both take their colour from the fill colour property; a shape without
        // one is skipped.
        if (!color)
            continue;
        // operator[] creates the table's entry the first time one of its shapes is seen.
        Formatting& formatting = formattingByTable[value(tableId::tableSequenceNumber)];
        const std::uint32_t kind = value(tableId::segmentKind);
        if (kind == 0) {
            // A later shape for the same cell replaces the earlier fill.
            formatting.fillsByCell[value(tableId::cellIndex)] = *color;
        } else if (kind == tableId::horizontalBorder || kind == tableId::verticalBorder) {
            const auto width = property(escher::LineWidthProperty);
            // A border with no width, or a width of 0, is not drawn and is skipped.
            if (!width || *width == 0)
                continue;
            formatting.borders.push_back(Border{kind == tableId::horizontalBorder, static_cast<int>(value(tableId::startRowLine)),
                                                static_cast<int>(value(tableId::startColumnLine)),
                                                static_cast<int>(value(tableId::endRowLine)),
                                                static_cast<int>(value(tableId::endColumnLine)), *color, *width / pubformat::emuPerInch});
        }
    }
    // The palette is read once and used for every table.
    const std::vector<std::uint32_t> palette = readPalette(contents, *directory);
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        std::vector<DrawingCall>& calls = document.callsOfPage(pageIndex);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            // A table's shape is its table chunk.
            const auto shape = calls[index].kind == DrawingCallKind::StartTableObject ? shapeKeyOf(calls[index]) : std::nullopt;
            const auto chunk = shape ? directory->chunks.find(*shape) : directory->chunks.end();
            if (chunk == directory->chunks.end() || chunk->second.type != pubformat::TableChunk)
                continue;
            // The table chunk is read again each time a StartTableObject call names it; if it is
            // damaged, only that table is skipped.
            const auto table = readTable(contents, *directory, chunk->first, chunk->second.offset);
            if (!table)
                continue;
            const auto formatting = formattingByTable.find(table->sequenceNumber);
            // A table with no formatting shapes still goes through applyTo, with an empty
            // Formatting, so its cell margins are applied.
            applyTo(calls, index, *table, formatting != formattingByTable.end() ? formatting->second : Formatting{}, palette);
        }
    }
}

} // namespace zentrope::render
