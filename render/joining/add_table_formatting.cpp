// Finding the table chunk of each table libmspub drew by its key, and adding
// the chunk's fills, borders and cell margins to the table's calls.
#include "render/joining/add_table_formatting.h"

#include "render/joining/shape_keys.h"
#include "render/readers/palette.h"

#include "pubformat/contents.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace zentrope::render {
namespace {

// Gives the named property as a double, or 0 when the call lacks it. Used for row and column
// numbers, a cell missing one is taken as row 0 or column 0.
double lengthOf(const librevenge::RVNGPropertyList& properties, const char* name)
{
    const librevenge::RVNGProperty* property = properties[name];
    return property ? property->getDouble() : 0;
}

// Turns fills and margins into (row, column) keys through table.cells. It then changes only the
// cell calls after start, up to the first EndTableObject. Borders go on the start call.
void applyTo(std::vector<DrawingCall>& calls, std::size_t start, const TableChunk& table, const TableFormatting& formatting,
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
    // Without an EndTableObject, the scan runs to the end of the page's calls.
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
            // The margin array is read in the order left, right, top, bottom. Each value is
            // converted from EMUs to inches, so emuPerInch / 10 gives 0.1 inch.
            const char* const sides[] = {"fo:padding-left", "fo:padding-right", "fo:padding-top", "fo:padding-bottom"};
            for (std::size_t side = 0; side < std::size(sides); ++side)
                cell.insert(sides[side], margin->second[side] / pubformat::emuPerInch, librevenge::RVNG_INCH);
        }
    }
    librevenge::RVNGPropertyListVector bars;
    for (const TableBorder& border : formatting.borders) {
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
    // The borders property is added only when there is at least one border.
    if (bars.count() > 0)
        calls[start].properties.insert(tableBordersProperty, bars);
}

} // namespace

// Handles each StartTableObject whose shape key names a known table chunk. A table with no
// formatting entry gets an empty TableFormatting, so its cell margins are still applied.
void addTableFormatting(const DocumentTables& tables, SpooledDocument& document)
{
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        std::vector<DrawingCall>& calls = document.callsOfPage(pageIndex);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            const auto shape = calls[index].kind == DrawingCallKind::StartTableObject ? shapeKeyOf(calls[index]) : std::nullopt;
            const auto table = shape ? tables.tables.find(*shape) : tables.tables.end();
            if (table == tables.tables.end())
                continue;
            const auto formatting = tables.formattingByTable.find(*shape);
            // Passing index lets applyTo write borders on this start call and scan only the calls
            // after it.
            applyTo(calls, index, table->second, formatting != tables.formattingByTable.end() ? formatting->second : TableFormatting{},
                    tables.palette);
        }
    }
}

} // namespace zentrope::render
