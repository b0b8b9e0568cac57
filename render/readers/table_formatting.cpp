// Reading tables' cell fills and borders from the Contents and Escher streams
// and adding them to the calls libmspub made for each table.
#include "render/readers/table_formatting.h"

#include "render/readers/escher_shapes.h"
#include "render/readers/palette.h"

#include "pubformat/contents.h"
#include "pubformat/escher.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zentrope::render {
namespace {

namespace escher = pubformat::escher;
namespace tableId = pubformat::escher::table;

// ---- The table chunks of the Contents stream.

struct CellPlace {
    int row = 0;
    int column = 0;
    // Left, right, top and bottom, in EMU, when the cell gives them.
    std::optional<std::array<std::uint32_t, 4>> margins;
};

struct TableChunk {
    std::uint32_t sequenceNumber = 0;
    std::vector<std::int64_t> columnWidths; // EMU
    std::vector<std::int64_t> rowHeights;   // EMU
    std::vector<CellPlace> cells;           // in the cells list's order
};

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
    if (columns == 0 || sizes.size() <= columns || !cellsChunk)
        return std::nullopt;
    table.columnWidths.assign(sizes.begin(), sizes.begin() + columns);
    table.rowHeights.assign(sizes.begin() + columns, sizes.end());
    const auto found = directory.chunks.find(*cellsChunk);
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
    bool horizontal = true;
    int startRow = 0, startColumn = 0, endRow = 0, endColumn = 0;
    std::uint32_t color = 0;
    double widthInches = 0;
};

struct Formatting {
    std::map<std::uint32_t, std::uint32_t> fillsByCell;
    std::vector<Border> borders;
};

std::int64_t toEmu(double inches)
{
    return std::llround(inches * pubformat::emuPerInch);
}

bool sameGrid(const TableChunk& table, const std::vector<double>& columnWidths, const std::vector<double>& rowHeights)
{
    auto same = [](const std::vector<std::int64_t>& emus, const std::vector<double>& inches) {
        if (emus.size() != inches.size())
            return false;
        for (std::size_t index = 0; index < emus.size(); ++index)
            if (std::abs(emus[index] - toEmu(inches[index])) > 1)
                return false;
        return true;
    };
    return same(table.columnWidths, columnWidths) && same(table.rowHeights, rowHeights);
}

double lengthOf(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? property->getDouble() : 0;
}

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
    if (bars.count() > 0)
        calls[start].properties.insert(tableBordersProperty, bars);
}

// The grid libmspub gave the table that starts at calls[start].
void gridOf(const std::vector<DrawingCall>& calls, std::size_t start, std::vector<double>& columnWidths, std::vector<double>& rowHeights)
{
    if (const librevenge::RVNGPropertyListVector* columns = calls[start].properties.child("librevenge:table-columns"))
        for (unsigned long index = 0; index < columns->count(); ++index)
            columnWidths.push_back(lengthOf((*columns)[index], "style:column-width"));
    for (std::size_t index = start + 1; index < calls.size() && calls[index].kind != DrawingCallKind::EndTableObject; ++index)
        if (calls[index].kind == DrawingCallKind::OpenTableRow)
            rowHeights.push_back(lengthOf(calls[index].properties, "librevenge:row-height"));
}

} // namespace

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
        const auto value = [&](std::uint16_t id) {
            const auto found = shape.anchor.find(id);
            return found == shape.anchor.end() ? 0u : found->second;
        };
        const auto property = [&](std::uint16_t id) { return shape.property(id); };
        const auto color = property(escher::FillColorProperty);
        if (!color)
            continue;
        Formatting& formatting = formattingByTable[value(tableId::tableSequenceNumber)];
        const std::uint32_t kind = value(tableId::segmentKind);
        if (kind == 0) {
            formatting.fillsByCell[value(tableId::cellIndex)] = *color;
        } else if (kind == tableId::horizontalBorder || kind == tableId::verticalBorder) {
            const auto width = property(escher::LineWidthProperty);
            if (!width || *width == 0)
                continue;
            formatting.borders.push_back(Border{kind == tableId::horizontalBorder, static_cast<int>(value(tableId::startRowLine)),
                                                static_cast<int>(value(tableId::startColumnLine)),
                                                static_cast<int>(value(tableId::endRowLine)),
                                                static_cast<int>(value(tableId::endColumnLine)), *color, *width / pubformat::emuPerInch});
        }
    }
    std::vector<TableChunk> tables;
    for (const auto& [sequenceNumber, chunk] : directory->chunks)
        if (chunk.type == pubformat::TableChunk)
            if (auto table = readTable(contents, *directory, sequenceNumber, chunk.offset))
                tables.push_back(std::move(*table));
    const std::vector<std::uint32_t> palette = readPalette(contents, *directory);
    std::set<std::uint32_t> used;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        std::vector<DrawingCall>& calls = document.callsOfPage(pageIndex);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            if (calls[index].kind != DrawingCallKind::StartTableObject)
                continue;
            std::vector<double> columnWidths, rowHeights;
            gridOf(calls, index, columnWidths, rowHeights);
            for (const TableChunk& table : tables) {
                if (used.count(table.sequenceNumber) || !sameGrid(table, columnWidths, rowHeights))
                    continue;
                used.insert(table.sequenceNumber);
                const auto formatting = formattingByTable.find(table.sequenceNumber);
                applyTo(calls, index, table, formatting != formattingByTable.end() ? formatting->second : Formatting{}, palette);
                break;
            }
        }
    }
}

} // namespace zentrope::render
