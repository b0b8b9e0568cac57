// Finding the table chunk of each table libmspub drew by its grid, and
// adding the chunk's fills, borders and cell margins to the table's calls.
#include "render/joining/add_table_formatting.h"

#include "render/readers/palette.h"

#include "pubformat/contents.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace zentrope::render {
namespace {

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

void addTableFormatting(const DocumentTables& tables, SpooledDocument& document)
{
    std::set<std::uint32_t> used;
    for (std::size_t pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        std::vector<DrawingCall>& calls = document.callsOfPage(pageIndex);
        for (std::size_t index = 0; index < calls.size(); ++index) {
            if (calls[index].kind != DrawingCallKind::StartTableObject)
                continue;
            std::vector<double> columnWidths, rowHeights;
            gridOf(calls, index, columnWidths, rowHeights);
            for (const TableChunk& table : tables.tables) {
                if (used.count(table.sequenceNumber) || !sameGrid(table, columnWidths, rowHeights))
                    continue;
                used.insert(table.sequenceNumber);
                const auto formatting = tables.formattingByTable.find(table.sequenceNumber);
                applyTo(calls, index, table, formatting != tables.formattingByTable.end() ? formatting->second : TableFormatting{},
                        tables.palette);
                break;
            }
        }
    }
}

} // namespace zentrope::render
