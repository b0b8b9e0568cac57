// Tables' cell fills and borders, which libmspub leaves out: Publisher keeps
// them as shapes of a drawing of their own in the Escher stream, each tied by
// its client anchor to a table chunk of the Contents stream
// (pubformat/escher.h).
#pragma once

#include "render/readers/publisher_records.h"
#include "render/model/spooled_document.h"

namespace zentrope::render {

/// Names of the properties addTableFormatting adds to a table's start call:
/// a vector of border bars, each a horizontal or vertical segment of a grid
/// line (lines counted from 0 at the table's top and left edges), painted as
/// a bar of its colour and width centred on the line, inside the table at its
/// outer edges.
inline constexpr const char* tableBordersProperty = "zentrope:table-borders";
inline constexpr const char* borderHorizontalProperty = "zentrope:horizontal";
inline constexpr const char* borderStartRowProperty = "zentrope:start-row";
inline constexpr const char* borderStartColumnProperty = "zentrope:start-column";
inline constexpr const char* borderEndRowProperty = "zentrope:end-row";
inline constexpr const char* borderEndColumnProperty = "zentrope:end-column";
inline constexpr const char* borderColorProperty = "svg:stroke-color";
inline constexpr const char* borderWidthProperty = "svg:stroke-width"; // inches

/// Adds the cell fills (fo:background-color on the cell calls) and borders
/// (tableBordersProperty on the start call) that contents, a Contents
/// stream, and escher, the Escher stream, give each table of document, and
/// the cells' margins the Contents stream gives (fo:padding-left, -right,
/// -top and -bottom on the cell calls). A
/// table libmspub drew is known by its grid: the first table chunk, in
/// document order, with the same column widths and row heights. Anything
/// that does not check out is left as libmspub drew it.
void addTableFormatting(const Bytes& contents, const Bytes& escher, SpooledDocument& document);

} // namespace zentrope::render
