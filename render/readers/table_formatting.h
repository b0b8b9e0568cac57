// Tables' cell fills and borders, which libmspub leaves out: Publisher keeps
// them as shapes of a drawing of their own in the Escher stream, each tied by
// its client anchor to a table chunk of the Contents stream
// (pubformat/escher.h); and the grids and cell margins of the table chunks.
#pragma once

#include "render/readers/publisher_records.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentrope::render {

/// A cell of a table chunk: where it starts, and its margins.
struct CellPlace {
    int row = 0;
    int column = 0;
    // Left, right, top and bottom, in EMU, when the cell gives them.
    std::optional<std::array<std::uint32_t, 4>> margins;
};

/// A table chunk of the Contents stream: its cells, in the cells list's
/// order.
struct TableChunk {
    std::vector<CellPlace> cells;
};

/// A border bar: a horizontal or vertical segment of a grid line (lines
/// counted from 0 at the table's top and left edges), its colour
/// (palette.h's colorName names it) and width.
struct TableBorder {
    bool horizontal = true;
    int startRow = 0, startColumn = 0, endRow = 0, endColumn = 0;
    std::uint32_t color = 0;
    double widthInches = 0;
};

/// A table's formatting shapes: the cells' fill colours, by the cell's
/// index in the cells list, and the border bars.
struct TableFormatting {
    std::map<std::uint32_t, std::uint32_t> fillsByCell;
    std::vector<TableBorder> borders;
};

/// What a document's Contents and Escher streams tell of its tables.
struct DocumentTables {
    /// The table chunks whose grid and cells read whole, by sequence number
    /// (a table's shape is its table chunk).
    std::map<std::uint32_t, TableChunk> tables;
    /// By the sequence number of the table chunk the shapes name.
    std::map<std::uint32_t, TableFormatting> formattingByTable;
    /// The document's palette, which the colours may name.
    std::vector<std::uint32_t> palette;
};

/// The tables of contents, a Contents stream, with the formatting shapes of
/// escher, the Escher stream; nothing when the Contents stream's directory
/// does not check out.
std::optional<DocumentTables> readDocumentTables(const Bytes& contents, const Bytes& escher);

} // namespace zentrope::render
